// The tab-separated list: a header row of names with "[unit]", one driver a
// row. A cell may use a decimal comma (the columns are split by tabs).
#pragma once

#include <string_view>
#include <vector>

#include "datafile/driver_fields.h"

// The drivers of the list, one a row, in file order; false with `f` set
// at the first fault.
bool read_tab_list(std::string_view text,
                   std::vector<driver_fields::Record>& out, driver_fields::Fault& f);
