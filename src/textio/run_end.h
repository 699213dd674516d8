// How a run ends: normally, on an interrupt or termination request, or on a
// fault the dialogue cannot go on from. Every end goes through exit(), so the
// exit hooks close the program's files.
#pragma once

#include <string_view>

// Exit statuses.
inline constexpr int kStatusOk = 0;
inline constexpr int kStatusSignal = 1;
inline constexpr int kStatusFault = 2;

// Installs the interrupt and termination handlers. An interrupt that was
// ignored when the program started stays ignored. The handlers only note the
// signal and wake any wait on the keyboard; the run ends at the next
// act_on_signal().
void install_signal_handlers();

// Read end of the pipe the handlers write to, or -1 before installation.
int signal_wake_fd();

// If a signal has arrived: "Interrupt" or "Killed" on the error stream, then
// exit with status 1. Does nothing otherwise, and nothing once the run is
// already ending.
void act_on_signal();

// Ends the run with `status`.
[[noreturn]] void end_run(int status);

// Writes "calcaixa: <what>" on the error stream and ends the run with
// status 2.
[[noreturn]] void end_run_with_error(std::string_view what);
