/*
 * Asks for QTC, works out sealed_response from it and the driver's VAS, QTS and FS, and stores the
 * result in the design.
 */
#include "dialogue/sealed_dialogue.h"

#include "dialogue/question.h"
#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/record_writer.h"

void sealed_dialogue(const DriverRecord& d, SealedDesign& s) {
  ask_real([] { text_record(console, texts::prompt_qtc); }, s.qtc);
  // Worked out again even when the answer kept the previous QTC.
  s.response = sealed_response(s.qtc, d.vas, d.qts, d.fs);
  const SealedResponse& r = s.response;
  empty_record(console);
  real_record(console, texts::net_volume, r.vb);
  real_record(console, texts::sealed_r, r.r, texts::db);
  real_record(console, texts::f3_is, r.f3);
  real_record(console, texts::fc_is, r.fc);
}
