/*
 * Shows the banner, asks for the code and the four parameters in a fixed order, and puts a default
 * in place of a zero QES. It then works out EBP to pick a box kind. recommend_box needs the FS and
 * QES that read_driver_data filled, so it must run after it.
 */
#include "dialogue/driver_data.h"

#include "design/float_arithmetic.h"
#include "dialogue/question.h"
#include "dialogue/texts.h"
#include "textio/console.h"
#include "textio/record_writer.h"

using float_arithmetic::wide;

void show_banner() {
  text_record(console, texts::banner_rule);
  empty_record(console);
  text_record(console, texts::apostila);
  text_record(console, texts::title);
  RecordWriter w;
  begin_record(w, console);
  std::string visit(texts::visite);
  visit += texts::maker_web_address;
  visit += texts::para;
  put_text(w, visit);
  end_record(w);
  text_record(console, texts::adquirir);
  text_record(console, texts::notice_text);
  text_record(console, texts::banner_rule);
  empty_record(console);
}

// The product is formed through wide() and rounded back to float; for example, qts 0.5 gives about
// 0.54.
float default_qes(float qts) {
  return static_cast<float>(wide(qts) * wide(1.08f));
}

DriverRecord read_driver_data() {
  DriverRecord d;
  ask_text([] { text_record(console, texts::prompt_code); }, d.nome, kCodeLength);
  ask_real([] { text_record(console, texts::prompt_vas); }, d.vas);
  ask_real([] { text_record(console, texts::prompt_qts); }, d.qts);
  ask_real([] { text_record(console, texts::prompt_fs); }, d.fs);
  ask_real([] { text_record(console, texts::prompt_qes); }, d.qes);
  // Only an answer of exactly zero is replaced.
  if (d.qes == 0.0f) d.qes = default_qes(d.qts);
  return d;
}

void recommend_box(DriverRecord& d) {
  // Example: FS 40 and QES 0.4 give EBP 100, which means vented. FS 40 and QES 1.0 give 40, which
  // means sealed. A QTS of 0 with QES 0 leaves a zero divisor.
  d.ebp = static_cast<float>(wide(d.fs) / wide(d.qes));
  empty_record(console);
  RecordWriter w;
  begin_record(w, console);
  put_text(w, texts::ebp_ratio);
  put_real(w, d.ebp);
  end_record(w);
  text_record(console, texts::recommended);
  // An infinite or not-a-number EBP fails this test and means a vented box.
  if (d.ebp < 50.0f) {
    text_record(console, texts::sealed_box);
    d.cindic = texts::cindic_sealed;
  } else {
    text_record(console, texts::vented_box);
    d.cindic = texts::cindic_vented;
  }
}
