// calcaixa: loudspeaker enclosure design at the console. With no argument
// the session runs; --help and --version answer and end; any other argument
// is refused before anything else happens.
#include "dialogue/command_line.h"
#include "dialogue/run_dialogue.h"
#include "platform/platform.h"

int main(int argc, char** argv) {
  const CommandLine command = parse_command_line(platform::command_line_arguments(argc, argv));
  switch (command.kind) {
    case CommandKind::session:
      return run_dialogue();
    case CommandKind::help:
      return print_text(help_text());
    case CommandKind::version:
      return print_text(version_text());
    case CommandKind::usage_error:
      return report_usage_error(command.unknown);
  }
  return 2;
}
