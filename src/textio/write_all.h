// Writing every byte of a text to a descriptor, going on after a signal
// cut a write short.
#pragma once

#include <string_view>

// 0 when every byte was written; otherwise the errno of the failure (EIO
// for a write that took nothing).
int write_all(int fd, std::string_view text);
