#pragma once

#include <stdexcept>
#include <string>

namespace diceboard::platform::uikit {

// An object taken as a kind it is not (a plain component as a button, an image as a
// text field).
class InvalidCastError : public std::runtime_error {
  public:
    explicit InvalidCastError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace diceboard::platform::uikit
