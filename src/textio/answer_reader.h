// Answers: values read in free form from a line-oriented stream. Values are
// separated by blanks, tabs, commas or line ends; a comma with nothing
// before it is a null value (the variable keeps its value); a slash ends the
// step; "n*" repeats the value after it n times; quoted texts may hold
// blanks. An answer step reads its variables in order and then drops the
// rest of its line.
#pragma once

#include <cstdint>
#include <string>

struct InStream;

enum class AnswerOutcome { ok, malformed, end_of_input };

// What made an answer malformed.
enum class AnswerFault {
  none,
  invalid_number,    // a real answer that is not a number ("abc", ".")
  invalid_integer,   // an integer answer with a point, an exponent letter,
                     // no digits, or a value outside the 32-bit range
  bad_repeat_count,  // "0*", "*5", "-2*", a count of more than 40 digits or beyond 32 bits
  exponent_field,    // an exponent without digits or above 99999999
  read_error,        // the stream reported a failed read
};

struct AnswerReader {
  InStream* in = nullptr;
  bool has_error_path = false;
  std::int32_t repeat = 0;  // repetitions of the current value still due
  bool stopped = false;     // a slash ended the step
  enum class Value { null, number, text } kind = Value::null;
  double number = 0.0;
  // The text value: only its first `text_limit` characters are kept (the
  // length of the variable it is read for), so that an answer of any
  // length is read in constant memory. A repeated text keeps what the
  // variable that read it keeps.
  std::string text;
  std::size_t text_limit = 0;
  AnswerFault fault = AnswerFault::none;
};

void begin_answer(AnswerReader& a, InStream& in, bool has_error_path);
AnswerOutcome read_real(AnswerReader& a, float& variable);
AnswerOutcome read_integer(AnswerReader& a, std::int32_t& variable);
// Stores exactly `length` characters: the text cut, or padded with blanks.
AnswerOutcome read_text(AnswerReader& a, std::string& variable, std::size_t length);
AnswerOutcome end_answer(AnswerReader& a);

// The words for a fault, as they appear in messages.
const char* fault_words(AnswerFault fault);
