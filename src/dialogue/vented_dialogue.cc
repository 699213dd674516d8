#include "dialogue/vented_dialogue.h"

#include "dialogue/design_log.h"
#include "dialogue/log_writer.h"
#include "dialogue/question.h"
#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/record_writer.h"

void vented_dialogue(const DriverRecord& d, VentedDesign& v) {
  const float suggested = vented_suggested_volume(d.vas, d.qts);
  v.vb = suggested;
  ask_real([suggested] { real_record(console, texts::prompt_vb, suggested, texts::litres_close); }, v.vb);

  v.response = vented_response(v.vb, d.vas, d.qts, d.fs);

  for (;;) {
    empty_record(console);
    ask_real([] { text_record(console, texts::prompt_dport); }, v.dport);
    ask_integer([] { text_record(console, texts::prompt_qt); }, v.qt);
    v.duct = duct_length(v.dport, v.qt, v.response.fb, v.vb);
    empty_record(console);
    // A not-a-number length is not refused: only zero and below are.
    if (!(v.duct.lport <= 0.0f)) break;
    text_record(console, texts::duct_too_short);
  }

  RecordWriter w;
  begin_record(w, console);
  put_text(w, texts::net_volume);
  put_real(w, v.vb);
  put_text(w, texts::vented_r);
  put_real(w, v.response.rdut);
  put_text(w, texts::db);
  end_record(w);
  real_record(console, texts::f3_is, v.response.f3);
  real_record(console, texts::fb_is, v.response.fb);
  text_record(console, texts::duct);
  begin_record(w, console);
  // The duct line as the log holds it.
  put_log_record<kVentedResults, log_record_index<kVentedResults>(log_layout::duct)>(
      w, duct_values(v));
  end_record(w);
}
