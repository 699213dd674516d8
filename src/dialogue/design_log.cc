#include "dialogue/design_log.h"

#include "dialogue/run_files.h"
#include "dialogue/vented_dialogue.h"
#include "logformat/log_texts.h"
#include "platform/platform.h"
#include "textio/console.h"
#include "textio/record_writer.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

TextFile& log_file() { return run_files.log; }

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

void log_text(std::string_view text) { text_record(log_file(), text); }

void log_heading(std::int32_t icont, const std::string& nome, std::string_view tag,
                 std::int32_t number) {
  RecordWriter w;
  begin_record(w, log_file());
  put_text(w, texts::projeto);
  put_integer(w, icont);
  put_text(w, texts::paren);
  put_text(w, nome);
  put_text(w, tag);
  put_integer(w, number);
  put_text(w, texts::tag_end);
  end_record(w);
}

void log_volumes(float ideal, float chosen) {
  RecordWriter w;
  begin_record(w, log_file());
  put_text(w, texts::vb_ideal);
  put_real(w, ideal);
  put_text(w, texts::vb_chosen);
  put_real(w, chosen);
  end_record(w);
}

void log_real(std::string_view label, float value, std::string_view unit = {}) {
  real_record(log_file(), label, value, unit);
}

}  // namespace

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
  log_text(texts::log_hint1);
  log_text(texts::log_hint2);
  log_text(texts::log_hint3);
  log_text(texts::title);
  log_text(texts::maker_web_address);
  log_text("");
  empty_record(console);
  log_text(d.nome);
  log_text("");
  log_real(texts::log_vas, d.vas);
  log_real(texts::log_qts, d.qts);
  log_real(texts::log_fs, d.fs);
  log_real(texts::log_qes, d.qes);
  log_real(texts::log_ebp, d.ebp, texts::log_ebp_hint);
  log_text("");
}

void log_sealed_start(std::int32_t icont, const std::string& nome, std::int32_t jcont) {
  log_heading(icont, nome, texts::sealed_tag, jcont);
  log_text("");
}

void log_sealed_results(float vas, float qts, const SealedDesign& s) {
  log_volumes(sealed_ideal_volume(vas, qts), s.response.vb);
  RecordWriter w;
  begin_record(w, log_file());
  put_text(w, texts::log_qtc);
  put_real(w, s.qtc);
  put_text(w, texts::log_sealed_r);
  put_real(w, s.response.r);
  put_text(w, texts::db);
  end_record(w);
  log_real(texts::log_f3, s.response.f3, texts::hz);
  log_text("");
}

void log_vented_start(std::int32_t icont, const std::string& nome, std::int32_t kcont) {
  log_heading(icont, nome, texts::vented_tag, kcont);
  log_text(texts::one_blank);
}

void log_vented_results(float vas, float qts, const VentedDesign& v) {
  log_volumes(vented_suggested_volume(vas, qts), v.vb);
  log_real(texts::log_vented_r, v.response.rdut, texts::db);
  log_real(texts::log_f3, v.response.f3, texts::hz);
  log_real(texts::log_fb, v.response.fb, texts::hz);
  log_text(texts::log_duct);
  RecordWriter w;
  begin_record(w, log_file());
  put_duct_items(w, v);
  end_record(w);
}

void log_vented_end() { log_text(""); }
