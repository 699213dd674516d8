// How a run ends: normally, on an interrupt, a termination request or a
// hang-up, or on a fault the program cannot go on from. Where an early end
// is noticed it is raised as a RunEnd, which travels up to the top of the
// run; there the program words the message as it speaks (see RunEnd) and
// end_run() (console.h) writes it, has the program close its files and
// flushes the console, and the status goes back to main.
#pragma once

#include <string>
#include <string_view>

// Exit statuses.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusSignal = 1;
inline constexpr int kStatusFault = 2;

// An end of the run, thrown where it is noticed and caught once, at the
// top of the run.
struct RunEnd {
  int status = kStatusOk;
  // The line for the error stream, without its line end; empty for none.
  // A fault's message says what went wrong and no more: the program puts
  // its own name before it at the top of the run.
  std::string message;
};

// Installs the interrupt, termination and hang-up handlers. An interrupt or
// a hang-up that was ignored when the program started (nohup) stays
// ignored. The handlers only note the signal and wake any wait on the
// keyboard; the run ends at the next act_on_signal(). The quit signal keeps
// its default action (a core dump).
void install_signal_handlers();

// If a signal has arrived: throws the end with status 1 and "Interrupt",
// "Killed" or "Hangup" for the error stream. Does nothing otherwise, and
// nothing while signals are held.
void act_on_signal();

// Holds signals (act_on_signal does nothing) or lets them be acted on
// again; end_run() holds them while it closes the run.
void hold_signals(bool held);

// Throws the end with status 2 and `what` for its message.
[[noreturn]] void end_run_with_error(std::string_view what);
