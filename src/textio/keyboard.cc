#include "textio/keyboard.h"

#include <cstring>
#include <string>

#include "textio/answer_reader.h"
#include "textio/console.h"
#include "textio/run_end.h"

namespace {

// One reader for the whole run, so that answers cost no allocation.
AnswerReader& reader() {
  static AnswerReader a;
  return a;
}

[[noreturn]] void fail(const AnswerReader& a, AnswerOutcome outcome) {
  // A signal that came with the end of the input or the failed read is
  // what ends the run.
  act_on_signal();
  if (outcome == AnswerOutcome::end_of_input) end_run_with_error("end of input");
  if (a.fault == AnswerFault::read_error) {
    end_run_with_error(std::string("cannot read the keyboard: ") + std::strerror(console.keyboard.error));
  }
  end_run_with_error(std::string(fault_words(a.fault)) + " in the answer");
}

// Drops the rest of the answer's line. The value has been taken, so a
// last line without a line end ("1 2" and then nothing) still counts; the
// end of the input shows at the next answer.
AnswerOutcome finish_step(AnswerReader& a) {
  AnswerOutcome outcome = end_answer(a);
  return outcome == AnswerOutcome::end_of_input ? AnswerOutcome::ok : outcome;
}

template <typename Read>
void answer_without_error_path(Read read) {
  AnswerReader& a = reader();
  begin_answer(a, console.keyboard, false);
  AnswerOutcome outcome = read(a);
  if (outcome == AnswerOutcome::ok) outcome = finish_step(a);
  if (outcome != AnswerOutcome::ok) fail(a, outcome);
}

}  // namespace

void keyboard_real(float& variable) {
  answer_without_error_path([&](AnswerReader& a) { return read_real(a, variable); });
}

void keyboard_integer(std::int32_t& variable) {
  answer_without_error_path([&](AnswerReader& a) { return read_integer(a, variable); });
}

void keyboard_text(std::string& variable, std::size_t length) {
  answer_without_error_path([&](AnswerReader& a) { return read_text(a, variable, length); });
}

bool keyboard_menu(float& variable) {
  AnswerReader& a = reader();
  begin_answer(a, console.keyboard, true);
  AnswerOutcome outcome = read_real(a, variable);
  if (outcome == AnswerOutcome::ok) outcome = finish_step(a);
  if (outcome == AnswerOutcome::malformed && a.fault != AnswerFault::read_error) return false;
  if (outcome != AnswerOutcome::ok) fail(a, outcome);
  return true;
}
