// The command line of calcaixa: no argument starts the session; --help and
// --version print their text and end; anything else is refused before a
// file is touched. These texts are UTF-8 (they are the shell's, not the
// session's, whose console bytes are code page 850 on a pipe) and go out
// through write(), never through the session's record writer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class CommandKind {
  session,      // no argument
  help,         // --help
  version,      // --version
  usage_error,  // any other argument
};

struct CommandLine {
  CommandKind kind = CommandKind::session;
  std::string unknown;  // usage_error: the first argument not understood
};

// Every argument must be --help or --version, else the first other one is
// the error; when all are understood, the first decides.
CommandLine parse_command_line(const std::vector<std::string>& args);

// "calcaixa 1.0.0" and one line of what the program is.
std::string version_text();

// Usage, what a session asks and writes, how it ends.
std::string help_text();

// The two lines for standard error when an argument is not understood.
std::string usage_error_text(std::string_view unknown);

// Writes a --help or --version text to standard output: status 0, or 2
// with a message on standard error when the output refuses it.
int print_text(std::string_view text);

// Writes usage_error_text() to standard error: status 2.
int report_usage_error(std::string_view unknown);
