// Every option of calcaixa-curvas, declared once: its name, the shape of
// its argument, what it fills and its lines of --help. The parser, --help
// and the test that holds the manual page to the same list read this
// table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "curvas/command_line.h"

namespace curvas {

// Where --help lists an option.
enum class OptionGroup { general, driver, real_data, build, tuning, program };

struct Option {
  const char* name;      // "--sd"
  const char* argument;  // its argument as --help names it ("CM2"); nullptr: takes none
  OptionGroup group;
  // Fills the option's field of `c` from its value (empty for an option
  // that takes none); false when the value has not the shape.
  bool (*take)(CommandLine& c, std::string_view value);
  // The shape, as an error names it after "use " ("a área do cone em cm²,
  // > 0"); nullptr: the value is a file's name, which must not be empty.
  const char* shape;
  // It describes the driver: with several logs, only for one driver.
  bool about_driver;
  // Its --help text after the name column; a line end starts a line under
  // the text column.
  const char* help;
};

std::span<const Option> option_table();

// The option of that name ("--sd"), or nullptr.
const Option* find_option(std::string_view name);

// The command line as typed: every option taken into its field, the logs
// in order, or the first usage error. What a driver file may still give is
// settled later (curvas/settled_options.h).
CommandLine parse_command_line(const std::vector<std::string>& args);

// The --help text.
std::string help_text();

}  // namespace curvas
