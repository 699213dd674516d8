#include "design/sealed_dialogue.h"

#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/keyboard.h"
#include "textio/record_writer.h"

namespace {

void show(std::string_view label, float value, std::string_view unit = {}) {
  RecordWriter w;
  begin_record(w, console);
  put_text(w, label);
  put_real(w, value);
  if (!unit.empty()) put_text(w, unit);
  end_record(w);
}

}  // namespace

void sealed_dialogue(const DriverRecord& d, SealedDesign& s) {
  text_record(console, texts::prompt_qtc);
  keyboard_real(s.qtc);
  SealedResponse r = sealed_response(s.qtc, d.vas, d.qts, d.fs);
  s.r = r.r;
  s.vb = r.vb;
  s.fc = r.fc;
  s.f3 = r.f3;
  empty_record(console);
  show(texts::net_volume, s.vb);
  show(texts::sealed_r, s.r, texts::db);
  show(texts::f3_is, s.f3);
  show(texts::fc_is, s.fc);
}
