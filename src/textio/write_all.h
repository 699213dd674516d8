// Writing every byte of a text to a descriptor: the one way the programs
// write a whole text, going on after a signal cut a write short.
#pragma once

#include <string_view>

// 0 when every byte was written; otherwise the errno of the failure (EIO
// for a write that took nothing). A write that a stop interrupts calls
// `on_stop` (which may throw to end the run) and goes on.
int write_all(int fd, std::string_view text, void (*on_stop)() = nullptr);
