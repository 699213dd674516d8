// Whether several logs name the same driver: the options that describe the
// driver (its cone area, Xmax, ratings, the boxes to try) hold for one
// driver, so with several logs they are taken only when every log names
// the same one.
#pragma once

#include <string>
#include <vector>

namespace curvas {

// True when every log that can be read names the same driver (the same
// code and parameters); a log that cannot be read, or is a quick table, is
// left to its own report, which says why.
bool logs_share_driver(const std::vector<std::string>& logs);

}  // namespace curvas
