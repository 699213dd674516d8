// UTF-8, what a terminal shows and sends and what the companion's names are
// made of, and UTF-16, what Windows takes for names and a console's text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// The length of the UTF-8 sequence a byte begins: 1 for ASCII, 2 to 4 for
// the lead bytes a well-formed sequence may start with (0xC2-0xDF,
// 0xE0-0xEF, 0xF0-0xF4), 0 for a continuation byte and any other.
std::size_t utf8_sequence_length(unsigned char lead);

// Whether `b` continues a UTF-8 sequence (10xxxxxx).
inline bool utf8_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

// The length of the UTF-8 sequence at `s[i]` and its code point; 0 when
// there is none (a stray byte, an overlong form, a surrogate, past U+10FFFF,
// or a sequence cut by the end of `s`).
std::size_t utf8_sequence(std::string_view s, std::size_t i, std::uint32_t& cp);

// Whether all of `s` is well-formed UTF-8.
bool is_utf8(std::string_view s);

// Appends one code point as UTF-8.
void append_utf8(std::string& out, std::uint32_t cp);

// `text` as UTF-16. A byte that starts no UTF-8 sequence is read as a code
// page 850 character, so that a name the dialogue made shows its letters.
std::u16string utf16_of_utf8(std::string_view text);

// `text` (code page 850) as UTF-16.
std::u16string utf16_of_cp850(std::string_view text);

// `text` as UTF-8; a surrogate without its pair becomes U+FFFD.
std::string utf8_of_utf16(std::u16string_view text);
