// The run's console streams: the keyboard (standard input), the console
// output (standard output) and, for messages only, the error stream.
#pragma once

#include "textio/in_stream.h"
#include "textio/out_stream.h"

struct Console {
  OutStream out;
  InStream keyboard;
  // The output is a terminal: the program's own texts are shown as UTF-8
  // instead of code page 850.
  bool utf8 = false;
};

extern Console console;

// Makes the console streams ready: descriptors, terminal detection, and the
// flush of the console before the keyboard is waited for.
void console_ready();

// Writes out what the console has buffered; for the end of the run.
void console_flush();
