// One-value answer steps on the keyboard, as the dialogue asks them.
#pragma once

#include <cstdint>
#include <string>

// Answers without an error path: a malformed answer, the end of the
// keyboard input or a failed read of it ends the run (a RunEnd is thrown)
// with a message and status 2; a signal noticed at that moment ends it as
// that signal. A null answer leaves the variable as it was.
void keyboard_real(float& variable);
void keyboard_integer(std::int32_t& variable);
void keyboard_text(std::string& variable, std::size_t length);

// A menu answer, with an error path: false when the answer was malformed
// (its line is gone and the menu is to be shown again). The end of the
// keyboard input ends the run as above.
bool keyboard_menu(float& variable);
