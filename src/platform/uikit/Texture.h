#pragma once

#include <any>
#include <string>

namespace diceboard::platform::uikit {

// A picture as the toolkit sees it: a size and the engine's own texture, kept opaque.
class Texture {
  public:
    Texture() = default;
    explicit Texture(std::any native, double width = 0, double height = 0, std::string name = {})
        : name(std::move(name)), width(width), height(height), native(std::move(native)) {}

    std::string name;
    double width = 0;
    double height = 0;
    std::any native;
};

}  // namespace diceboard::platform::uikit
