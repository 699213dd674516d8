// JSON: a small reader of the whole grammar into a tree, nested at most
// kMaxDepth deep; the records are the objects with driver keys at the top,
// in a top-level array, or in an array (or object) held by the top object.
#pragma once

#include <string_view>
#include <vector>

#include "datafile/driver_fields.h"

// The driver records of the JSON text, in file order; false with `f` set
// at the first fault.
bool read_json(std::string_view text,
               std::vector<driver_fields::Record>& out, driver_fields::Fault& f);
