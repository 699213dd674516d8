// The whole run, from the banner to the end.
#pragma once

// Makes the process ready (standard descriptors, signal handlers, the
// console) and runs the session. Returns the exit status: 0 at the normal
// end, 1 on a signal, 2 on a fault; the message is on the error stream, the
// files are closed and the console is flushed.
int run_dialogue();

// The session on the console as it is set up, from the banner to the end of
// the run, which it ends as run_dialogue does. Returns the exit status.
int run_session();
