#include "curvas/real_data.h"

#include <cmath>
#include <cstring>

#include "curvas/output_file.h"
#include "datafile/small_file.h"
#include "platform/platform.h"
#include "report/wording.h"

namespace curvas {

namespace {

bool is_file(const std::string& path) {
  const platform::Result<platform::FileKind> kind = platform::file_kind(path);
  return kind.ok() && kind.value != platform::FileKind::directory;
}

void say(const std::string& path, const std::string& text) {
  put_text(platform::kStandardError, error_line(file_error_text(display_name(path), text)));
}

void warn(const std::string& path, const std::string& text) {
  put_text(platform::kStandardError,
           error_line(summary_warning_line(file_error_text(display_name(path), text))));
}

// The file's text, or false with the reason said.
bool read_text(const std::string& path, std::string& text) {
  SmallFileResult r = read_small_file(path);
  switch (r.error) {
    case SmallFileError::none: text = std::move(r.text); return true;
    case SmallFileError::too_big: say(path, data_file_too_big_text(kMaxDataFileBytes)); return false;
    case SmallFileError::cannot_open:
    case SmallFileError::cannot_read: say(path, std::strerror(r.system_error)); return false;
  }
  return false;
}

}  // namespace

DriverFileArgument split_driver_argument(const std::string& arg) {
  if (is_file(arg)) return {arg, ""};
  for (std::size_t colon = arg.rfind(':'); colon != std::string::npos && colon > 0;
       colon = arg.rfind(':', colon - 1)) {
    if (is_file(arg.substr(0, colon))) return {arg.substr(0, colon), arg.substr(colon + 1)};
  }
  return {arg, ""};
}

bool read_driver_file(const CommandLine& cl, RealData& data) {
  if (cl.driver_file.empty()) return true;
  const DriverFileArgument a = split_driver_argument(cl.driver_file);
  std::string text;
  if (!read_text(a.path, text)) return false;
  const DriverFileResult r = parse_driver_file(text, a.model);
  if (r.outcome == DriverFileOutcome::choose_model) {
    say(a.path, driver_file_models_text(r.models));
    return false;
  }
  if (r.outcome != DriverFileOutcome::ok) {
    say(a.path, driver_file_error_text(r));
    return false;
  }
  data.has_driver = true;
  data.driver_path = a.path;
  data.driver = r.driver;
  for (const UnitSuspicion& s : unit_suspicions(r.driver)) warn(a.path, unit_suspicion_text(s));
  for (const ConsistencyFinding& c : consistency_checks(r.driver))
    if (c.beyond) warn(a.path, consistency_text(c));
  return true;
}

bool read_measurement(const CommandLine& cl, RealData& data) {
  if (cl.measurement.empty()) return true;
  if (std::isnan(cl.options.driver.re_ohm)) {
    put_text(platform::kStandardError, usage_error_text(needs_re_text("--medida")));
    return false;
  }
  std::string text;
  if (!read_text(cl.measurement, text)) return false;
  ImpedanceFileResult r = parse_impedance_file(text);
  if (r.error != ImpedanceFileError::none) {
    say(cl.measurement, impedance_file_error_text(r));
    return false;
  }
  if (r.skipped_rows > 0) say(cl.measurement, skipped_rows_text(r.skipped_rows));
  data.has_measurement = true;
  data.measurement_path = cl.measurement;
  data.measurement = std::move(r.measurement);
  return true;
}

void compare_driver_with_log(const RealData& data, const LoggedDriver& d) {
  if (!data.has_driver) return;
  const LogDriverValues log{d.fs, d.qts, d.qes, d.vas};
  for (const ConsistencyFinding& c : compare_with_log(data.driver, log))
    if (c.beyond) warn(data.driver_path, consistency_text(c));
}

}  // namespace curvas
