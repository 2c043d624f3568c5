#pragma once

#include <stdexcept>
#include <string>

namespace diceboard::sproto {

// Bytes that do not form a valid sproto record or pack stream.
class DecodeError : public std::runtime_error {
  public:
    explicit DecodeError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace diceboard::sproto
