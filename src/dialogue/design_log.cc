/*
 * Opens the run's log and table files and writes the log's record lists through write_log_records.
 * Each call fills a LogValues with only the fields its list reads. open_design_files must come
 * first, because every writer here goes to run_files.log. write_log_header follows, then for each
 * design its start and results, and for a vented design the end.
 */
#include "dialogue/design_log.h"

#include "dialogue/log_writer.h"
#include "dialogue/run_files.h"
#include "logformat/log_layout.h"
#include "platform/platform.h"
#include "textio/console.h"
#include "textio/record_writer.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

TextFile& log_file() { return run_files.log; }

// A file that cannot be opened ends the run through end_run_with_error; trailing blanks are
// dropped only from the name shown in the message, not from the name opened.
void open_or_end(TextFile& f, const std::string& name) {
  if (!open_named(f, name)) {
    std::string shown = name;
    while (!shown.empty() && shown.back() == ' ') shown.pop_back();
    end_run_with_error("cannot open file '" + shown + "': " + file_error_text(f));
  }
}

// The code as it goes into file names: the platform says how a name text
// becomes a name on disk.
std::string code_in_names(const std::string& nome) {
  return platform::dialogue_file_name(nome, console.typed_utf8);
}

// Heading records take the design's number in the run, the code and the sealed or vented counter;
// every other field keeps its default.
LogValues heading_values(std::int32_t icont, const std::string& nome, std::int32_t kind_number) {
  LogValues v;
  v.number = icont;
  v.code = nome;
  v.kind_number = kind_number;
  return v;
}

}  // namespace

// The log is opened before the table, so if the log fails the table is never opened. Both names
// are built from the same converted code.
void open_design_files(const std::string& nome) {
  const std::string code = code_in_names(nome);
  std::string log_name = code;
  log_name += texts::rtf;
  open_or_end(run_files.log, log_name);
  std::string table_name(texts::tab_prefix);
  table_name += code;
  table_name += texts::rtf;
  open_or_end(run_files.table, table_name);
}

void write_log_header(const DriverRecord& d) {
  LogValues v;
  v.code = d.nome;
  v.vas = d.vas;
  v.qts = d.qts;
  v.fs = d.fs;
  v.qes = d.qes;
  v.ebp = d.ebp;
  write_log_records<kLogIntro>(log_file(), v);
  empty_record(console);
  write_log_records<kLogDriver>(log_file(), v);
}

void log_sealed_start(std::int32_t icont, const std::string& nome, std::int32_t jcont) {
  write_log_records<kSealedStart>(log_file(), heading_values(icont, nome, jcont));
}

// The ideal volume is worked out again from VAS and QTS; only the chosen Vb, QTC, R and F3 come
// from the design.
void log_sealed_results(float vas, float qts, const SealedDesign& s) {
  LogValues v;
  v.vb_ideal = sealed_ideal_volume(vas, qts);
  v.vb = s.response.vb;
  v.qtc = s.qtc;
  v.r = s.response.r;
  v.f3 = s.response.f3;
  write_log_records<kSealedResults>(log_file(), v);
}

void log_vented_start(std::int32_t icont, const std::string& nome, std::int32_t kcont) {
  write_log_records<kVentedStart>(log_file(), heading_values(icont, nome, kcont));
}

LogValues duct_values(const VentedDesign& design) {
  LogValues v;
  v.qt = design.qt;
  v.dport = design.dport;
  v.lport = design.duct.lport;
  return v;
}

// The log's R for a vented design is response.rdut; the duct fields come from duct_values, which
// the console's duct line also uses.
void log_vented_results(float vas, float qts, const VentedDesign& design) {
  LogValues v = duct_values(design);
  v.vb_ideal = vented_suggested_volume(vas, qts);
  v.vb = design.vb;
  v.r = design.response.rdut;
  v.f3 = design.response.f3;
  v.fb = design.response.fb;
  write_log_records<kVentedResults>(log_file(), v);
}

void log_vented_end() { write_log_records<kVentedEnd>(log_file(), {}); }
