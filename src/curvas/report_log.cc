#include "curvas/report_log.h"

#include <string>
#include <vector>

#include "curvas/design_selection.h"
#include "curvas/log_input.h"
#include "curvas/output_file.h"
#include "logread/design_log_reader.h"
#include "platform/platform.h"
#include "report/added_designs.h"
#include "report/analysis.h"
#include "report/curves_csv.h"
#include "report/html_report.h"
#include "report/step_csv.h"
#include "report/summary.h"
#include "report/wording.h"
#include "textio/write_all.h"

namespace curvas {

int put_text(int fd, const std::string& text) { return write_all(fd, text); }

namespace {

// "tab_" starts the name the dialogue gives its quick table.
bool quick_table_name(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return path.compare(slash == std::string::npos ? 0 : slash + 1, 4, "tab_") == 0;
}

// A message about a file, its name shown in UTF-8.
void message(const std::string& path, const std::string& text) {
  put_text(platform::kStandardError, error_line(file_error_text(display_name(path), text)));
}

}  // namespace

bool report_log(const std::string& log_path, const CommandLine& cl) {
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
  if (!scan.ok && scan.error_line == 1 && scan.error == quick_table_error_text()) {
    // `calcaixa-curvas *.rtf` meets the dialogue's quick table beside its log.
    message(log_path, quick_table_skipped_text(false));
    return true;
  }
  if (!scan.ok && scan.error_line == 1 && input.read == 0 && quick_table_name(log_path)) {
    // The dialogue leaves its quick table's file empty when the table is declined.
    message(log_path, quick_table_skipped_text(true));
    return true;
  }
  if (!scan.ok) {
    message(log_path, log_error_text(scan.error, scan.error_line));
    return false;
  }
  // The designs added for the log's driver come after its own, chosen and
  // counted as they are.
  const int first_added = static_cast<int>(scan.design_count) + 1;
  const std::vector<LoggedDesign> added = added_designs(scan.driver, cl.options, first_added);
  for (const LoggedDesign& d : added) offer_design(selection, d);
  const long long designs_offered = scan.design_count + static_cast<long long>(added.size());
  if (!selection.ranges.empty() && selection.chosen == 0) {
    // A report of nothing would replace a good one.
    message(log_path, selection_note(selection, designs_offered));
    return false;
  }
  const std::string note = selection_note(selection, designs_offered);
  DesignLogRead log;
  log.ok = true;
  log.driver = scan.driver;
  log.designs = std::move(selection.shown);
  log.cut_short_line = scan.cut_short_line;
  const std::string report_path = cl.output.empty() ? report_path_for(log_path) : cl.output;
  for (const std::string* out : {&report_path, &cl.csv, &cl.step_csv}) {
    if (!out->empty() && same_target(*out, log_path)) {
      message(*out, output_is_the_log_text());
      return false;
    }
  }
  if (!cl.csv.empty() && same_target(cl.csv, report_path)) {
    message(cl.csv, csv_is_the_report_text());
    return false;
  }
  if (!cl.step_csv.empty() && (same_target(cl.step_csv, report_path) ||
                               (!cl.csv.empty() && same_target(cl.step_csv, cl.csv)))) {
    message(cl.step_csv, csv_is_the_report_text());
    return false;
  }
  if (log.cut_short_line > 0) {
    message(log_path, cut_short_text(log.cut_short_line, Medium::error_stream));
  }

  LogAnalysis analysis = analyse_log(log, cl.options);
  analysis.designs_in_log = scan.design_count;
  analysis.selection_note = note;
  std::vector<OutputFile> outputs = {{report_path, html_report(analysis)}};
  if (!cl.csv.empty()) outputs.push_back({cl.csv, curves_csv(analysis)});
  if (!cl.step_csv.empty()) outputs.push_back({cl.step_csv, step_csv(analysis)});
  std::string failed;
  if (!write_output_files(outputs, failed, error)) {
    message(failed, cannot_write_text(error));
    return false;
  }
  put_text(platform::kStandardOutput, console_summary(analysis, display_name(report_path)));
  return true;
}

}  // namespace curvas
