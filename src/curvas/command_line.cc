#include "curvas/command_line.h"

#include <string_view>

#include "live/live_module.h"
#include "report/wording.h"

namespace curvas {

std::string report_path_for(const std::string& log_path) {
  constexpr std::string_view rtf = ".rtf";
  if (log_path.size() > rtf.size() && log_path.ends_with(rtf)) {
    return log_path.substr(0, log_path.size() - rtf.size()) + ".html";
  }
  return log_path + ".html";
}

std::string version_text() {
  return std::string("calcaixa-curvas ") + CALCAIXA_VERSION + "\n" + version_description() + "\n" +
         version_page_kind(!live_module_script().empty()) + "\n";
}

}  // namespace curvas
