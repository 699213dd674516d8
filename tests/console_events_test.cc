// What a Windows console's control events do to a run: the rule the Windows
// platform layer's handler follows, checked where a real console window
// cannot be closed (under Wine only Ctrl-C can be sent).
#include <gtest/gtest.h>

#include "platform/console_events.h"

namespace {

using platform::Stop;

TEST(ConsoleEvents, EachEventStopsTheRunAsItsSignalWould) {
  struct Case {
    unsigned long event;  // the system's numbers: CTRL_C_EVENT is 0, ...
    Stop stop;
    bool ends_process;
  } const cases[] = {
      {0, Stop::interrupt, false},  // Ctrl-C: "Interrupt", status 1
      {1, Stop::interrupt, false},  // Ctrl-Break
      {2, Stop::hangup, true},      // the console window closed: "Hangup"
      {5, Stop::terminate, true},   // log-off: "Killed"
      {6, Stop::terminate, true},   // shut-down
      {3, Stop::none, false},       // no such event
      {4, Stop::none, false},
      {7, Stop::none, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::stop_for_console_event(c.event), c.stop) << c.event;
    EXPECT_EQ(platform::event_ends_process(c.event), c.ends_process) << c.event;
  }
}

}  // namespace
