#include "curvas/same_driver.h"

#include <optional>

#include "curvas/log_input.h"
#include "logread/design_log_reader.h"

namespace curvas {

namespace {

// The log's header, read up to its last line and no further.
std::optional<LoggedDriver> header_of(const std::string& path) {
  LogInput input;
  std::string error;
  if (!open_log_input(path, input, error)) return std::nullopt;
  std::optional<LoggedDriver> header;
  const LogChunkSource chunks = log_chunks(input);
  // Once the header is in, the source ends the scan with a read error.
  scan_design_log(
      [&](std::string& chunk, std::string& why) {
        if (header) {
          why = "header read";
          return false;
        }
        return chunks(chunk, why);
      },
      [](const LoggedDesign&) {}, [&](const LoggedDriver& d) { header = d; });
  close_log_input(input);
  return header;
}

bool same(const LoggedDriver& a, const LoggedDriver& b) {
  // Compared as written: a NaN parameter is the same as itself.
  const auto eq = [](double x, double y) { return x == y || (x != x && y != y); };
  return a.code == b.code && eq(a.vas, b.vas) && eq(a.qts, b.qts) && eq(a.fs, b.fs) &&
         eq(a.qes, b.qes) && eq(a.ebp, b.ebp);
}

}  // namespace

bool logs_share_driver(const std::vector<std::string>& logs) {
  std::optional<LoggedDriver> first;
  for (const std::string& log : logs) {
    const std::optional<LoggedDriver> h = header_of(log);
    if (!h) continue;
    if (!first) {
      first = h;
    } else if (!same(*first, *h)) {
      return false;
    }
  }
  return true;
}

}  // namespace curvas
