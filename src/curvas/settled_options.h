// The options settled in one step, once the driver file is read: what the
// command line left out taken from the file, the power from the thermal
// rating when none was asked for, and the options that need the coil's
// resistance, which either may give. A value from the file and the same
// value typed then act the same.
#pragma once

#include <string>

#include "curvas/command_line.h"
#include "datafile/driver_file.h"

namespace curvas {

// `file` is the driver file's data, or nullptr without one. Returns what
// makes the options unusable (a usage error), or empty.
std::string settle_options(CommandLine& cl, const DriverFileData* file);

}  // namespace curvas
