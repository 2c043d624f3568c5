#pragma once

#include <string>
#include <utility>
#include <vector>

namespace diceboard {

// A text-to-text map in the order its entries were added; the plug-in gets
// it as a JSON object with the keys in that order.
using VostrelStringMap = std::vector<std::pair<std::string, std::string>>;

}  // namespace diceboard
