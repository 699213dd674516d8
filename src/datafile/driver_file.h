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
// sentence: the checks give data that the report words.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/finite.h"

enum class DriverFileKind { none, wdr, tab_list, json_record, xml_speakers };

// The fields of a driver, in the program's units; NaN when the file does not
// give one.
enum class DriverField { fs, qts, qes, qms, vas, sd, xmax, pe, re, le, bl, mms, cms };
inline constexpr int kDriverFieldCount = 13;

struct DriverFileData {
  double fs_hz = kNaN;
  double qts = kNaN;
  double qes = kNaN;
  double qms = kNaN;
  double vas_l = kNaN;
  double sd_cm2 = kNaN;
  double xmax_mm = kNaN;  // one way
  double pe_w = kNaN;
  double re_ohm = kNaN;
  double le_mh = kNaN;
  double bl_tm = kNaN;
  double mms_g = kNaN;
  double cms_mm_per_n = kNaN;
  std::string brand;  // the file's bytes, trimmed (entities and escapes decoded)
  std::string model;
};

// The field's value by its name in the enum.
double driver_field(const DriverFileData& d, DriverField f);

enum class DriverFileError {
  none,
  empty,              // nothing but blanks
  unknown_kind,       // none of the four kinds
  malformed,          // a line, element or value the kind does not allow
  bad_number,         // a field that should hold a number holds something else
  no_driver,          // the kind is right but no driver is in it
  model_not_found,    // a model was asked for and no driver has it
  ambiguous_model,    // the model asked for names more than one driver
  too_deep,           // JSON nested beyond what a record needs
};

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
};

// Reads a driver file from its text. `wanted_model` empty: the file's only
// driver, or choose_model with the list when it holds several. Otherwise the
// driver whose model (or "brand model") is exactly that text, or failing an
// exact match the only one equal to it ignoring ASCII case.
DriverFileResult parse_driver_file(std::string_view text, std::string_view wanted_model = {});

// ---------------------------------------------------------------------------
// Checks on the data read, as data.

// Units a field may be in; `none` when the value fits no unit.
enum class FieldUnit {
  none,
  cm2, m2, mm2,          // Sd
  mm, m, um,             // Xmax
  litre, m3, cm3,        // Vas
  mh, h, uh,             // Le
  g, kg, mg,             // Mms
  mm_per_n, m_per_n, um_per_n,  // Cms
};

// A value whose size gives away that it was written in another unit: the
// field, its value in the program's unit, that unit, and the likely unit
// (`none`: no unit makes it plausible, e.g. Xmax over 40 mm).
struct UnitSuspicion {
  DriverField field;
  double value;
  FieldUnit unit;
  FieldUnit likely;
};
std::vector<UnitSuspicion> unit_suspicions(const DriverFileData& d);

enum class ConsistencyCheck {
  qts_from_qes_qms,   // QTS against QES QMS/(QES + QMS)
  fs_from_mms_cms,    // FS against 1/(2 pi sqrt(Mms Cms))
  vas_from_sd_cms,    // VAS against rho0 c^2 Sd^2 Cms
  fs_against_log,     // the file's value against the design log's
  qts_against_log,
  qes_against_log,
  vas_against_log,
};

// One check that could be made: the stated value, the one it is checked
// against (derived from other fields, or the log's), the difference
// 100 (stated - against)/against, and whether its size is beyond the
// tolerance.
struct ConsistencyFinding {
  ConsistencyCheck check;
  double stated;
  double against;
  double difference_percent;
  bool beyond;
};

inline constexpr double kConsistencyTolerancePercent = 2.0;

// The data sheet against itself: each of the three checks whose fields are
// all positive and finite, in the order of the enum.
std::vector<ConsistencyFinding> consistency_checks(
    const DriverFileData& d, double tolerance_percent = kConsistencyTolerancePercent);

// The file's FS, QTS, QES and VAS against the log's (NaN: not in the log);
// each that both give, in that order.
struct LogDriverValues {
  double fs_hz = kNaN;
  double qts = kNaN;
  double qes = kNaN;
  double vas_l = kNaN;
};
std::vector<ConsistencyFinding> compare_with_log(
    const DriverFileData& d, const LogDriverValues& log,
    double tolerance_percent = kConsistencyTolerancePercent);

// The air's constants of the check VAS = rho0 c^2 Sd^2 Cms: those of the
// model (1.18 kg/m^3, the duct rule's 344.4 m/s).
double air_stiffness_pa();  // rho0 c^2
