// The INI-style .wdr file: a [Driver] section (several give several
// drivers), Key=Value lines, ';' or '#' comments; other sections skipped.
#pragma once

#include <string_view>
#include <vector>

#include "datafile/driver_fields.h"

// Whether `line` opens a [Driver] section (any case, blanks around it).
bool is_driver_section(std::string_view line);

// The drivers of the file, one a [Driver] section, in file order; false
// with `f` set at the first fault.
bool read_wdr(std::string_view text,
              std::vector<driver_fields::Record>& out, driver_fields::Fault& f);
