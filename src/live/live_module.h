// The live report's code: the companion itself compiled to WebAssembly (an
// emscripten module in one script, its binary inside) and the page's own
// script, which reads the controls, runs the module with the command line
// they make and puts the page it writes in place. A build without
// emscripten has neither, and its reports are static.
#pragma once

#include <string_view>

// Empty in a static build.
std::string_view live_module_script();
std::string_view live_page_script();
