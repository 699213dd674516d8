// One design log through the companion: read once, analysed, its report
// (and CSV) written, its summary printed; what goes wrong is said on
// standard error.
#pragma once

#include <cstdio>
#include <string>

#include "curvas/command_line.h"

// Every byte of `text` to `stream` (the console's streams).
void put_text(std::FILE* stream, const std::string& text);

// False when the log could not be reported (the message is out).
bool report_log(const std::string& log_path, const CommandLine& cl);
