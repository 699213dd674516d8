// Driver files that builders already have: the kind is found by the content,
// not by the name. Four kinds:
//  - an INI-style file with a [Driver] section of Key=Value lines in SI
//    units (the .wdr files of the common design tools);
//  - a tab-separated driver list whose header names carry their units in
//    brackets ("Vas [l]", "Sd [cm2]");
//  - a JSON driver record (or an array of them) with the numbers as strings;
//  - an XML database of <speaker .../> elements whose attribute values may
//    carry a unit ("2.25 mm/N").
// Everything comes back in the program's units; nothing here writes a
// sentence: the checks give data that the report words. The driver's data
// and the faults are in driver_file_data.h, the checks in driver_checks.h;
// this header brings both. Each kind has its own reader beside it
// (wdr_file.h, tab_list_file.h, json_record_file.h, xml_speakers_file.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "datafile/driver_checks.h"
#include "datafile/driver_file_data.h"

enum class DriverFileKind { none, wdr, tab_list, json_record, xml_speakers };

enum class DriverFileOutcome { ok, choose_model, error };

struct DriverFileResult {
  DriverFileOutcome outcome = DriverFileOutcome::error;
  DriverFileKind kind = DriverFileKind::none;
  DriverFileData driver;  // ok: the driver read
  // choose_model, model_not_found and ambiguous_model: the drivers to choose
  // from ("brand model" as in the file, in file order; only the ones that
  // match for ambiguous_model).
  std::vector<std::string> models;
  DriverFileError error = DriverFileError::none;
  int line = 0;        // 1-based line of the fault; 0 when it has none
  std::string detail;  // the field or key at fault, when there is one
  // The driver whose value is at fault ("brand model"), when the file holds
  // it among others that read; empty for a fault of the file as a whole.
  std::string model_at_fault;
};

// Reads a driver file from its text. `wanted_model` empty: the file's only
// driver, or choose_model with the list when it holds several. Otherwise the
// driver whose model (or "brand model") is exactly that text, or failing an
// exact match the only one equal to it ignoring ASCII case. A driver with a
// value that cannot be read is an error only when it is the one picked.
DriverFileResult parse_driver_file(std::string_view text, std::string_view wanted_model = {});
