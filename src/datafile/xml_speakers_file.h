// XML: every <speaker .../> element (or <speaker ...>) anywhere, its
// attributes the fields. Comments, declarations and other elements are
// skipped; an element that does not close is malformed.
#pragma once

#include <string_view>
#include <vector>

#include "datafile/driver_fields.h"

// The drivers of the <speaker> elements, in file order; false with `f`
// set at the first fault.
bool read_xml(std::string_view text,
              std::vector<driver_fields::Record>& out, driver_fields::Fault& f);
