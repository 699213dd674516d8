// The whole run, from the banner to the end.
#pragma once

// Does not return: the run ends with exit status 0, or earlier on a signal
// or a fault.
[[noreturn]] void run_dialogue();
