// How a run ends: normally, on an interrupt, a termination request or a
// hang-up, or on a fault the dialogue cannot go on from. Every end goes through exit(), so the
// exit hooks close the program's files.
#pragma once

#include <string_view>

// Exit statuses.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusSignal = 1;
inline constexpr int kStatusFault = 2;

// Installs the interrupt, termination and hang-up handlers. An interrupt or
// a hang-up that was ignored when the program started (nohup) stays
// ignored. The handlers only note the signal and wake any wait on the
// keyboard; the run ends at the next act_on_signal(). The quit signal keeps
// its default action (a core dump).
void install_signal_handlers();

// Read end of the pipe the handlers write to, or -1 before installation.
int signal_wake_fd();

// If a signal has arrived: "Interrupt", "Killed" or "Hangup" on the error
// stream, then exit with status 1 (also when the message cannot be
// written, as once the terminal has gone). Does nothing otherwise, and nothing once the run is
// already ending.
void act_on_signal();

// Ends the run with `status`.
[[noreturn]] void end_run(int status);

// Writes "calcaixa: <what>" on the error stream and ends the run with
// status 2.
[[noreturn]] void end_run_with_error(std::string_view what);
