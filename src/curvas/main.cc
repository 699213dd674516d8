// calcaixa-curvas: reads calcaixa's design logs and writes, for each, a
// report of what its designs mean (and, on request, the curves as CSV),
// with a summary on the console.
#include <cstdio>
#include <string>
#include <vector>

#include "curvas/command_line.h"
#include "curvas/output_file.h"
#include "curvas/report_log.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const CommandLine cl = parse_command_line(args);
  switch (cl.action) {
    case CommandLine::Action::help:
      put_text(stdout, help_text());
      return std::fflush(stdout) == 0 ? 0 : 2;
    case CommandLine::Action::version:
      put_text(stdout, version_text());
      return std::fflush(stdout) == 0 ? 0 : 2;
    case CommandLine::Action::usage_error:
      put_text(stderr, "calcaixa-curvas: " + cl.error + "\n" +
                           "Use 'calcaixa-curvas --help' para ver as opções.\n");
      return 2;
    case CommandLine::Action::report:
      break;
  }
  remove_temporaries_on_stop();
  bool all_reported = true;
  for (const std::string& log : cl.logs) {
    if (!report_log(log, cl)) all_reported = false;
  }
  return all_reported ? 0 : 2;
}
