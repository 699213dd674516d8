// Code page 850 to UTF-8, for showing the program's texts on a terminal.
#pragma once

#include <string>
#include <string_view>

// Appends `text` (code page 850) to `out` as UTF-8.
void append_cp850_as_utf8(std::string& out, std::string_view text);
