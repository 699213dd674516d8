#include "dialogue/design_loop.h"

#include "dialogue/sealed_dialogue.h"
#include "dialogue/vented_dialogue.h"
#include "dialogue/design_log.h"
#include "dialogue/question.h"
#include "dialogue/run_files.h"
#include "dialogue/texts.h"
#include "table/quick_table.h"
#include "textio/console.h"
#include "textio/record_writer.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

std::int32_t next(std::int32_t counter) {
  // Wraps instead of overflowing, two thousand million designs from now.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(counter) + 1u);
}

void after_design_menu(float& opt, std::string_view end_text, std::string_view repeat_text) {
  do {
    empty_record(console);
    text_record(console, end_text);
    text_record(console, repeat_text);
  } while (!menu_answer_taken(keyboard_menu(opt)));
}

}  // namespace

void choose_box(float& opt) {
  do {
    empty_record(console);
    text_record(console, texts::choose_box);
    empty_record(console);
    text_record(console, texts::choice_sealed);
    text_record(console, texts::choice_vented);
    empty_record(console);
  } while (!menu_answer_taken(keyboard_menu(opt)));
}

void ask_after_sealed(float& opt) { after_design_menu(opt, texts::sealed_end, texts::sealed_repeat); }

void ask_after_vented(float& opt) { after_design_menu(opt, texts::vented_end, texts::vented_repeat); }

void design_loop(const DriverRecord& d) {
  ProjectCounters counters;
  SealedDesign sealed;
  VentedDesign vented;
  float opt = 0.0f;
  do {
    choose_box(opt);
    if (opt == 1.0f) {
      log_sealed_start(counters.icont, d.nome, counters.jcont);
      sealed_dialogue(d, sealed);
      ask_after_sealed(opt);
      empty_record(console);
      log_sealed_results(d.vas, d.qts, sealed);
      counters.jcont = next(counters.jcont);
    } else {
      log_vented_start(counters.icont, d.nome, counters.kcont);
      vented_dialogue(d, vented);
      log_vented_results(d.vas, d.qts, vented);
      empty_record(console);
      ask_after_vented(opt);
      log_vented_end();
      counters.kcont = next(counters.kcont);
    }
    counters.icont = next(counters.icont);
  } while (opt == 2.0f);
  finish_run(d);
}

void finish_run(const DriverRecord& d) {
  text_record(console, texts::more_info);
  RecordWriter w;
  begin_record(w, console);
  std::string visit(texts::build_boxes);
  visit += texts::maker_web_address;
  put_text(w, visit);
  end_record(w);
  empty_record(console);
  float opt3 = 0.0f;
  ask_real(
      [&d] {
        RecordWriter offer;
        begin_record(offer, console);
        put_text(offer, texts::table_offer);
        put_typed_text(offer, d.nome);
        put_text(offer, texts::table_offer_end);
        end_record(offer);
      },
      opt3);
  if (opt3 == 1.0f) {
    // The log is complete: it goes to disk before the table, so that a
    // fault is reported against the file that could not take its records.
    save_written_files();
    write_quick_table(d, run_files.table, run_files.scratch);
  }
  act_on_signal();

  // Everything written must reach the disk before the run calls itself a
  // success; the end of the run then only closes.
  save_written_files();
}
