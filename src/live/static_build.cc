// A build without the live module (no emscripten, or the module itself,
// which writes static reports).
#include "live/live_module.h"

std::string_view live_module_script() { return {}; }
std::string_view live_page_script() { return {}; }
