// One-value answer steps on the keyboard, as the dialogue asks them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// How an answer came out.
enum class Typed {
  taken,          // the value is stored (a null answer left the variable as it was)
  decimal_comma,  // refused at a terminal: a number written with a decimal comma
  malformed,      // refused: not a number; its line is gone
};

struct [[nodiscard]] KeyboardAnswer {
  Typed typed = Typed::taken;
  // With decimal_comma: the answer as it reads with a decimal point ("0.45"
  // for "0,45").
  std::string with_point{};
};

// Answers without an error path. From a pipe or a file the value is taken;
// a malformed answer, the end of the keyboard input or a failed read ends
// the run (a RunEnd is thrown) with a message and status 2, and a signal
// noticed at that moment ends it as that signal.
//
// When the keyboard is a terminal (console.keyboard_terminal) a person is
// typing, and two answers are refused instead, the variable unchanged, for
// the caller to say why and ask again: a malformed answer, and, for a real,
// a one-value answer with a decimal comma ("0,45", "7,5", "-1,2e3"), which
// the answer syntax reads as the number before the comma. The end of the
// input and a failed read still end the run.
KeyboardAnswer keyboard_real(float& variable);
KeyboardAnswer keyboard_integer(std::int32_t& variable);
KeyboardAnswer keyboard_text(std::string& variable, std::size_t length);

// A menu answer, with an error path: malformed when the answer was
// malformed (its line is gone and the menu is to be shown again). At a
// terminal a decimal comma is refused too. The end of the keyboard input
// ends the run as above.
KeyboardAnswer keyboard_menu(float& variable);

// The line of an answer (its line end and surrounding blanks and tabs
// aside) when it is one number written with a decimal comma: an optional
// sign, digits, a comma, digits and an optional exponent (a letter E, D, e
// or d, an optional sign, digits). Gives the number with the comma turned
// into a point; nothing for any other line.
std::optional<std::string> decimal_comma_number(std::string_view line);
