/*
 * Turns an arrived stop signal into a thrown RunEnd with kStatusSignal, unless signals_held is
 * set, and turns a fault into one with kStatusFault; nothing ends the run until act_on_signal or
 * end_run_with_error is called.
 */
#include "textio/run_end.h"

#include <string>

#include "platform/platform.h"

namespace {

bool signals_held = false;

}  // namespace

void install_signal_handlers() { platform::install_stop_handlers(); }

void act_on_signal() {
  const platform::Stop stop = platform::arrived_stop();
  if (stop == platform::Stop::none || signals_held) return;
  // Any stop other than an interrupt or a hang-up, such as a termination request, is worded
  // "Killed".
  const char* message = stop == platform::Stop::interrupt ? "Interrupt"
                        : stop == platform::Stop::hangup  ? "Hangup"
                                                          : "Killed";
  throw RunEnd{kStatusSignal, message};
}

void end_run_with_error(std::string_view what) { throw RunEnd{kStatusFault, std::string(what)}; }

void hold_signals(bool held) { signals_held = held; }
