// Checks on a driver read from a file, as data (the report words them):
// values whose size gives their unit away, the data sheet against itself,
// and the file against the design log.
#pragma once

#include <vector>

#include "datafile/driver_file_data.h"
#include "model/finite.h"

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
