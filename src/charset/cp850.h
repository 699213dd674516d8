// Code page 850, the program's character set, and UTF-8, what a terminal
// shows and sends.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Appends `text` (code page 850) to `out` as UTF-8.
void append_cp850_as_utf8(std::string& out, std::string_view text);

// `text` (code page 850) as UTF-8.
std::string cp850_as_utf8(std::string_view text);

// The Unicode character of a code page 850 byte.
std::uint32_t cp850_code_point(unsigned char byte);

// The code page 850 byte of a Unicode character, or '?' when the code page
// does not have it.
int cp850_byte(std::uint32_t code_point);
