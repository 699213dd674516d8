#include "dialogue/run_dialogue.h"

#include <cstdlib>

#include "dialogue/design_log.h"
#include "dialogue/design_loop.h"
#include "dialogue/driver_data.h"
#include "textio/console.h"
#include "textio/run_end.h"
#include "textio/text_file.h"

namespace {

extern "C" void at_exit_close_files() { close_all_files(); }
extern "C" void at_exit_flush_console() { console_flush(); }

}  // namespace

void run_dialogue() {
  install_signal_handlers();
  console_ready();
  // Hooks run last-registered first: the console is flushed, then every
  // file is cut and closed.
  std::atexit(at_exit_close_files);
  std::atexit(at_exit_flush_console);

  show_banner();
  DriverRecord driver = read_driver_data();
  recommend_box(driver);
  open_design_files(driver.nome);
  write_log_header(driver);
  design_loop(driver);
}
