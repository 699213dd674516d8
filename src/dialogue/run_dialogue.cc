#include "dialogue/run_dialogue.h"

#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "dialogue/design_log.h"
#include "dialogue/design_loop.h"
#include "dialogue/driver_data.h"
#include "dialogue/run_files.h"
#include "platform/platform.h"
#include "textio/console.h"
#include "textio/run_end.h"

namespace {

// The program names itself before the message of a fault.
constexpr std::string_view kFaultPrefix = "calcaixa: ";

void prepare_process() {
  // Before anything else: no file of the run may take the number of a
  // standard stream that was closed.
  if (int error = open_closed_standard_descriptors(); error != 0) {
    end_run_with_error("cannot open '" + std::string(platform::null_device_name()) +
                       "': " + std::strerror(error));
  }
  install_signal_handlers();
  console_ready();
}

void session() {
  show_banner();
  DriverRecord driver = read_driver_data();
  recommend_box(driver);
  open_design_files(driver.nome);
  write_log_header(driver);
  design_loop(driver);
}

// The one place a run ends: the end thrown where it was noticed, or the
// normal end once the steps are done. Whatever the user has seen is on
// disk before each wait on the keyboard, and the run's files are closed at
// its end.
int run_to_end(void (*steps)()) {
  console.before_keyboard_wait = &save_written_files;
  RunEnd end;
  try {
    steps();
  } catch (RunEnd& raised) {
    end = std::move(raised);
  }
  if (end.status == kStatusFault && !end.message.empty()) end.message.insert(0, kFaultPrefix);
  return end_run(end, &close_all_files);
}

}  // namespace

int run_dialogue() {
  return run_to_end([] {
    prepare_process();
    session();
  });
}

int run_session() { return run_to_end(session); }
