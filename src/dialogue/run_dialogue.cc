#include "dialogue/run_dialogue.h"

#include <cstdlib>
#include <cstring>
#include <string>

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
  // Before anything else: no file of the run may take the number of a
  // standard stream that was closed.
  if (int error = open_closed_standard_descriptors(); error != 0) {
    end_run_with_error(std::string("cannot open '/dev/null': ") + std::strerror(error));
  }
  install_signal_handlers();
  console_ready();
  // Hooks run last-registered first: every file is cut and closed, then
  // the console is flushed, so that a console that does not take its
  // output cannot keep the files from being closed.
  std::atexit(at_exit_flush_console);
  std::atexit(at_exit_close_files);

  show_banner();
  DriverRecord driver = read_driver_data();
  recommend_box(driver);
  open_design_files(driver.nome);
  write_log_header(driver);
  design_loop(driver);
}
