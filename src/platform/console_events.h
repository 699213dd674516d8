// What a Windows console's control events mean to the dialogue. The event
// numbers are the system's (CTRL_C_EVENT and the rest), named here without
// <windows.h>; the Windows layer checks each against the system's headers
// when it is compiled.
#pragma once

#include "platform/platform.h"

namespace platform {

inline constexpr unsigned long kConsoleCtrlC = 0;
inline constexpr unsigned long kConsoleCtrlBreak = 1;
inline constexpr unsigned long kConsoleClose = 2;
inline constexpr unsigned long kConsoleLogoff = 5;
inline constexpr unsigned long kConsoleShutdown = 6;

// Ctrl-C and Ctrl-Break interrupt; closing the console window hangs up; a
// log-off or shut-down terminates. Anything else is no stop.
constexpr Stop stop_for_console_event(unsigned long event) {
  switch (event) {
    case kConsoleCtrlC:
    case kConsoleCtrlBreak:
      return Stop::interrupt;
    case kConsoleClose:
      return Stop::hangup;
    case kConsoleLogoff:
    case kConsoleShutdown:
      return Stop::terminate;
    default:
      return Stop::none;
  }
}

// For these events the system ends the process as soon as the handler
// returns, so the handler keeps it alive while the run saves its files and
// ends itself (the system allows about five seconds).
constexpr bool event_ends_process(unsigned long event) {
  return event == kConsoleClose || event == kConsoleLogoff || event == kConsoleShutdown;
}

}  // namespace platform
