// A question of the dialogue and its answer. The question is shown and its
// answer read; an answer that the keyboard refuses (at a terminal only, see
// textio/keyboard.h) is told on one line and the question alone is shown
// again, so that nothing else of the dialogue, on the console or in the
// log, happens twice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "textio/keyboard.h"

// Whether the answer was taken; when it was not, the line that tells why.
bool answer_taken(const KeyboardAnswer& answer);

// The same for a menu, whose malformed answer is not told: the menu shows
// again at once, as it always has.
bool menu_answer_taken(const KeyboardAnswer& answer);

// `show` writes the question.
template <typename Show>
void ask_real(Show show, float& variable) {
  do show();
  while (!answer_taken(keyboard_real(variable)));
}

template <typename Show>
void ask_integer(Show show, std::int32_t& variable) {
  do show();
  while (!answer_taken(keyboard_integer(variable)));
}

template <typename Show>
void ask_text(Show show, std::string& variable, std::size_t length) {
  do show();
  while (!answer_taken(keyboard_text(variable, length)));
}
