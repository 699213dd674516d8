#include "dialogue/vented_dialogue.h"

#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/keyboard.h"
#include "textio/record_writer.h"

void vented_dialogue(const DriverRecord& d, VentedDesign& v) {
  v.vb = vented_suggested_volume(d.vas, d.qts);
  real_record(console, texts::prompt_vb, v.vb, texts::litres_close);
  keyboard_real(v.vb);

  VentedResponse r = vented_response(v.vb, d.vas, d.qts, d.fs);
  v.f3 = r.f3;
  v.rdut = r.rdut;
  v.fb = r.fb;

  for (;;) {
    empty_record(console);
    text_record(console, texts::prompt_dport);
    keyboard_real(v.dport);
    text_record(console, texts::prompt_qt);
    keyboard_integer(v.qt);
    DuctSize duct = duct_length(v.dport, v.qt, v.fb, v.vb);
    v.dport2 = duct.dport2;
    v.lport = duct.lport;
    empty_record(console);
    // A not-a-number length is not refused: only zero and below are.
    if (!(v.lport <= 0.0f)) break;
    text_record(console, texts::duct_too_short);
  }

  RecordWriter w;
  begin_record(w, console);
  put_text(w, texts::net_volume);
  put_real(w, v.vb);
  put_text(w, texts::vented_r);
  put_real(w, v.rdut);
  put_text(w, texts::db);
  end_record(w);
  real_record(console, texts::f3_is, v.f3);
  real_record(console, texts::fb_is, v.fb);
  text_record(console, texts::duct);
  begin_record(w, console);
  put_duct_items(w, v);
  end_record(w);
}

void put_duct_items(RecordWriter& w, const VentedDesign& v) {
  put_integer(w, v.qt);
  put_text(w, texts::times_dia);
  put_real(w, v.dport);
  put_text(w, texts::cm_length);
  put_real(w, v.lport);
  put_text(w, texts::cm);
}
