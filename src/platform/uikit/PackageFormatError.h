#pragma once

#include <stdexcept>
#include <string>

namespace diceboard::platform::uikit {

// A package layout that cannot be read: bad XML, a missing attribute, an unknown kind,
// a reference to a component the package does not have.
class PackageFormatError : public std::runtime_error {
  public:
    explicit PackageFormatError(const std::string& what) : std::runtime_error(what) {}
};

}  // namespace diceboard::platform::uikit
