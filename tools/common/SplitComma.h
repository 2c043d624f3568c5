#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace diceboard::tools {

// The items of a comma-separated command-line value; empty items are dropped.
inline std::vector<std::string> SplitComma(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) {
        if (!item.empty()) {
            out.push_back(item);
        }
    }
    return out;
}

}  // namespace diceboard::tools
