// calcaixa-curvas from its arguments to its exit status.
#pragma once

#include <string>
#include <vector>

#include "curvas/command_line.h"

namespace curvas {

// What the command line alone answers, before any log is read: the help,
// the version or a usage error, the stream it goes to and the status.
struct Reply {
  bool given = false;  // false: the logs are to be reported
  bool to_error_stream = false;
  std::string text;
  int status = 0;
};

Reply command_line_reply(const CommandLine& cl);

// The whole run: the reply, or every log reported; 0 or 2.
int run(const std::vector<std::string>& args);

}  // namespace curvas
