#include "textio/run_end.h"

#include <string>

#include "platform/platform.h"
#include "textio/console.h"
#include "textio/write_all.h"

namespace {

bool run_ending = false;

void write_error_line(std::string_view text) {
  std::string line(text);
  line += '\n';
  write_all(platform::kStandardError, line);  // nothing more can be said if it is refused
}

}  // namespace

void install_signal_handlers() { platform::install_stop_handlers(); }

void act_on_signal() {
  const platform::Stop stop = platform::arrived_stop();
  if (stop == platform::Stop::none || run_ending) return;
  const char* message = stop == platform::Stop::interrupt ? "Interrupt"
                        : stop == platform::Stop::hangup  ? "Hangup"
                                                          : "Killed";
  throw RunEnd{kStatusSignal, message};
}

void end_run_with_error(std::string_view what) { throw RunEnd{kStatusFault, std::string(what)}; }

int end_run(const RunEnd& end, void (*close_files)()) {
  run_ending = true;
  if (!end.message.empty()) write_error_line(end.message);
  if (close_files != nullptr) close_files();
  console_flush();
  run_ending = false;
  return end.status;
}
