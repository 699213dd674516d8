#include "textio/keyboard.h"

#include <cstring>
#include <optional>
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

// While it lives, the keyboard notes the line it reads into `line`.
struct NotedLine {
  std::string line;
  explicit NotedLine(InStream& in) : in_(in) { in_.line_seen = &line; }
  ~NotedLine() { in_.line_seen = nullptr; }
  NotedLine(const NotedLine&) = delete;
  NotedLine& operator=(const NotedLine&) = delete;

 private:
  InStream& in_;
};

// One answer step of one value. `read` reads it into a copy of the
// variable, which `store` then keeps once the answer is taken. At a
// terminal every step has an error path, so that a malformed answer leaves
// nothing of its line behind; a real's line is noted to look for a decimal
// comma.
template <typename T, typename Read>
KeyboardAnswer keyboard_step(T& variable, bool error_path, bool real, Read read) {
  AnswerReader& a = reader();
  const bool at_terminal = console.keyboard_terminal;
  std::optional<NotedLine> noted;
  if (at_terminal && real) noted.emplace(console.keyboard);
  begin_answer(a, console.keyboard, error_path || at_terminal);
  T value = variable;
  AnswerOutcome outcome = read(a, value);
  if (outcome == AnswerOutcome::ok) outcome = finish_step(a);
  const bool refused = error_path || at_terminal;
  if (outcome == AnswerOutcome::malformed && refused && a.fault != AnswerFault::read_error) {
    return {Typed::malformed};
  }
  if (outcome != AnswerOutcome::ok) fail(a, outcome);
  if (noted) {
    if (std::optional<std::string> number = decimal_comma_number(noted->line)) {
      return {Typed::decimal_comma, *number};
    }
  }
  variable = value;
  return {};
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_exponent_letter(char c) { return c == 'E' || c == 'D' || c == 'e' || c == 'd'; }

// Passes over the digits at `at`; whether there was one.
bool digits(std::string_view s, std::size_t& at) {
  const std::size_t from = at;
  while (at < s.size() && is_digit(s[at])) ++at;
  return at > from;
}

void sign(std::string_view s, std::size_t& at) {
  if (at < s.size() && (s[at] == '+' || s[at] == '-')) ++at;
}

}  // namespace

KeyboardAnswer keyboard_real(float& variable) {
  return keyboard_step(variable, false, true,
                       [](AnswerReader& a, float& v) { return read_real(a, v); });
}

KeyboardAnswer keyboard_integer(std::int32_t& variable) {
  return keyboard_step(variable, false, false,
                       [](AnswerReader& a, std::int32_t& v) { return read_integer(a, v); });
}

KeyboardAnswer keyboard_text(std::string& variable, std::size_t length) {
  return keyboard_step(variable, false, false, [length](AnswerReader& a, std::string& v) {
    return read_text(a, v, length);
  });
}

KeyboardAnswer keyboard_menu(float& variable) {
  return keyboard_step(variable, true, true,
                       [](AnswerReader& a, float& v) { return read_real(a, v); });
}

std::optional<std::string> decimal_comma_number(std::string_view line) {
  if (!line.empty() && line.back() == '\n') line.remove_suffix(1);
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  line = line.substr(first, line.find_last_not_of(" \t") + 1 - first);
  std::size_t at = 0;
  sign(line, at);
  if (!digits(line, at)) return std::nullopt;
  const std::size_t comma = at;
  if (at == line.size() || line[at] != ',') return std::nullopt;
  ++at;
  if (!digits(line, at)) return std::nullopt;
  if (at < line.size() && is_exponent_letter(line[at])) {
    ++at;
    sign(line, at);
    if (!digits(line, at)) return std::nullopt;
  }
  if (at != line.size()) return std::nullopt;
  std::string number(line);
  number[comma] = '.';
  return number;
}
