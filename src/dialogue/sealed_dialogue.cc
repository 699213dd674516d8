#include "dialogue/sealed_dialogue.h"

#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/keyboard.h"
#include "textio/record_writer.h"

void sealed_dialogue(const DriverRecord& d, SealedDesign& s) {
  text_record(console, texts::prompt_qtc);
  keyboard_real(s.qtc);
  SealedResponse r = sealed_response(s.qtc, d.vas, d.qts, d.fs);
  s.r = r.r;
  s.vb = r.vb;
  s.fc = r.fc;
  s.f3 = r.f3;
  empty_record(console);
  real_record(console, texts::net_volume, s.vb);
  real_record(console, texts::sealed_r, s.r, texts::db);
  real_record(console, texts::f3_is, s.f3);
  real_record(console, texts::fc_is, s.fc);
}
