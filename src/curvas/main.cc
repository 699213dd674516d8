// calcaixa-curvas: reads calcaixa's design logs and writes, for each, a
// report of what its designs mean (and, on request, the curves as CSV),
// with a summary on the console.
#include "curvas/run.h"
#include "platform/platform.h"

int main(int argc, char** argv) { return curvas::run(platform::command_line_arguments(argc, argv)); }
