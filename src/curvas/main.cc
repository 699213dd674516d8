// calcaixa-curvas: reads calcaixa's design logs and writes, for each, a
// report of what its designs mean (and, on request, the curves as CSV),
// with a summary on the console.
#include <string>
#include <vector>

#include "curvas/command_line.h"
#include "curvas/output_file.h"
#include "curvas/report_log.h"
#include "platform/platform.h"
#include "report/wording.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args = platform::command_line_arguments(argc, argv);
  const CommandLine cl = parse_command_line(args);
  switch (cl.action) {
    case CommandLine::Action::help:
      return put_text(platform::kStandardOutput, help_text()) == 0 ? 0 : 2;
    case CommandLine::Action::version:
      return put_text(platform::kStandardOutput, version_text()) == 0 ? 0 : 2;
    case CommandLine::Action::usage_error:
      put_text(platform::kStandardError, usage_error_text(cl.error));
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
