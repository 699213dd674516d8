// The run's console streams: the keyboard (standard input), the console
// output (standard output) and, for messages only, the error stream; and the
// end of the run, which puts its last message on the error stream and
// flushes the console.
#pragma once

#include "textio/in_stream.h"
#include "textio/out_stream.h"
#include "textio/run_end.h"

struct Console {
  OutStream out;
  InStream keyboard;
  // The output is a terminal: the program's own texts are shown as UTF-8
  // instead of code page 850.
  bool utf8 = false;
  // The keyboard is a terminal too, so the user types UTF-8: each typed
  // character is read as its code page 850 byte ('?' when the code page
  // lacks it), shown back as UTF-8, and file names made of typed text are
  // UTF-8.
  bool typed_utf8 = false;
  // The keyboard is a terminal, whatever the output is: a person types the
  // answers, and an answer that cannot be taken is asked again (see
  // keyboard.h) instead of ending the run.
  bool keyboard_terminal = false;
  // The program's own step before each wait on the keyboard, before the
  // console is flushed (the dialogue saves the files it has written).
  void (*before_keyboard_wait)() = nullptr;
};

extern Console console;

// Opens the null device on each of the descriptors 0, 1 and 2 that is closed, so
// that no file of the run can take the number of a standard stream. The
// first thing a run does. Returns 0, or the errno of an open that failed.
int open_closed_standard_descriptors();

// Makes the console streams ready: descriptors, terminal detection, and what
// happens before the keyboard is waited for (the program's own step, then
// the console is flushed).
void console_ready();

// Writes out what the console has buffered; for the end of the run.
void console_flush();

// The end of the run, at the top; no signal is acted on while it runs. The
// message goes on the error stream as it is (nothing is done when it
// cannot be written, as once the terminal has gone), then `close_files`
// (when given) closes the program's files, and only then is the console
// flushed, so that a console that no longer takes output cannot keep the
// files open. Returns the exit status.
int end_run(const RunEnd& end, void (*close_files)() = nullptr);
