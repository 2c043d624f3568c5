#pragma once

#include <stdexcept>
#include <string>

namespace diceboard::platform::scene {

// A template file that breaks a rule of NodeFormat.md.
class NodeFormatError : public std::runtime_error {
  public:
    explicit NodeFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace diceboard::platform::scene
