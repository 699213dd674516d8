// The options of calcaixa-curvas that choose and tune: the named
// alignments, the boxes to try (--caixa), the filter in front of the
// driver (--passa-altas, --linkwitz, --rs) and the step response's CSV.
#pragma once

#include <string>
#include <string_view>

#include "curvas/command_line.h"

namespace curvas {

// Whether `name` is one of them, and whether it takes no value.
bool tuning_option(std::string_view name);
bool tuning_flag(std::string_view name);

// Takes the option's value into `c`; what is wrong with it, or empty.
std::string take_tuning_option(CommandLine& c, const std::string& name, const std::string& value);

}  // namespace curvas
