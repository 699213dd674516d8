/*
 * Decides from a keyboard answer whether an ask loop may stop. It writes the reason to the console
 * when the loop may not stop.
 */
#include "dialogue/question.h"

#include <string>

#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/record_writer.h"

namespace {

void tell_decimal_point(const KeyboardAnswer& answer) {
  // One text item, so that the line stays whole however long the number.
  std::string line(texts::decimal_point);
  line += answer.with_point;
  text_record(console, line);
}

}  // namespace

bool answer_taken(const KeyboardAnswer& answer) {
  switch (answer.typed) {
    case Typed::taken:
      return true;
    case Typed::decimal_comma:
      tell_decimal_point(answer);
      return false;
    case Typed::malformed:
      text_record(console, texts::number_expected);
      return false;
  }
  // Reached only for a value outside the three enumerators.
  return false;
}

// A decimal comma is still told here, but a malformed menu answer is not.
bool menu_answer_taken(const KeyboardAnswer& answer) {
  if (answer.typed == Typed::decimal_comma) tell_decimal_point(answer);
  return answer.typed == Typed::taken;
}
