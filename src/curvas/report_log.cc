#include "curvas/report_log.h"

#include <string>
#include <vector>

#include "curvas/design_selection.h"
#include "curvas/log_input.h"
#include "curvas/output_file.h"
#include "logread/design_log_reader.h"
#include "platform/platform.h"
#include "report/analysis.h"
#include "report/curves_csv.h"
#include "report/cut_list_csv.h"
#include "report/html_report.h"
#include "report/summary.h"
#include "report/wording.h"
#include "textio/write_all.h"

namespace curvas {

int put_text(int fd, const std::string& text) { return write_all(fd, text); }

namespace {

// A message about a file, its name shown in UTF-8.
void message(const std::string& path, const std::string& text) {
  put_text(platform::kStandardError, error_line(file_error_text(display_name(path), text)));
}

}  // namespace

bool report_log(const std::string& log_path, const CommandLine& cl, const RealData& data) {
  std::string error;
  LogInput input;
  if (!open_log_input(log_path, input, error)) {
    message(log_path, error);
    return false;
  }
  // One pass over the log, keeping only the designs the report shows.
  DesignSelection selection;
  selection.ranges = cl.designs;
  const DesignLogScan scan = scan_design_log(
      log_chunks(input), [&](const LoggedDesign& d) { offer_design(selection, d); });
  close_log_input(input);
  if (!scan.ok) {
    message(log_path, log_error_text(scan.error, scan.error_line));
    return false;
  }
  const std::string note = selection_note(selection, scan.design_count);
  DesignLogRead log;
  log.ok = true;
  log.driver = scan.driver;
  log.designs = std::move(selection.shown);
  log.cut_short_line = scan.cut_short_line;
  const std::string report_path = cl.output.empty() ? report_path_for(log_path) : cl.output;
  for (const std::string* out : {&report_path, &cl.csv, &cl.csv_cuts}) {
    if (!out->empty() && same_target(*out, log_path)) {
      message(*out, output_is_the_log_text());
      return false;
    }
  }
  if (!cl.csv.empty() && same_target(cl.csv, report_path)) {
    message(cl.csv, csv_is_the_report_text());
    return false;
  }
  if (!cl.csv_cuts.empty() && (same_target(cl.csv_cuts, report_path) ||
                               (!cl.csv.empty() && same_target(cl.csv_cuts, cl.csv)))) {
    message(cl.csv_cuts, csv_is_the_report_text());
    return false;
  }
  if (log.cut_short_line > 0) {
    message(log_path, cut_short_text(log.cut_short_line, Medium::error_stream));
  }

  if (data.has_measurement && log.designs.size() != 1) {
    message(log_path, measurement_needs_one_design_text(log.designs.size()));
    return false;
  }
  compare_driver_with_log(data, log.driver);

  LogAnalysis analysis = analyse_log(log, cl.options);
  analysis.designs_in_log = scan.design_count;
  analysis.selection_note = note;
  if (data.has_driver) {
    analysis.driver_file_utf8 = display_name(data.driver_path);
    const DriverFileData& d = data.driver;
    analysis.driver_file_brand_model = d.brand + (d.brand.empty() || d.model.empty() ? "" : " ") + d.model;
  }
  if (data.has_measurement) {
    const DesignAnalysis& d = analysis.designs.front();
    if (!is_drawn(d)) {
      message(data.measurement_path, not_drawn_sentence(d, false));
      return false;
    }
    MeasuredBox& m = analysis.measured;
    m.file_utf8 = display_name(data.measurement_path);
    const FitStatus status =
        measure_box(d, cl.options, analysis.frequencies_hz, data.measurement, m);
    if (status != FitStatus::ok) {
      message(data.measurement_path, fit_status_text(status, is_vented(d)));
      return false;
    }
  }
  std::vector<OutputFile> outputs = {{report_path, html_report(analysis)}};
  if (!cl.csv.empty()) outputs.push_back({cl.csv, curves_csv(analysis)});
  if (!cl.csv_cuts.empty()) outputs.push_back({cl.csv_cuts, cut_list_csv(analysis)});
  std::string failed;
  if (!write_output_files(outputs, failed, error)) {
    message(failed, cannot_write_text(error));
    return false;
  }
  put_text(platform::kStandardOutput, console_summary(analysis, display_name(report_path)));
  return true;
}

}  // namespace curvas
