#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace diceboard::platform::scene {

// An image asset as sprite renderers show it. Headless there are no pixels: a sprite is
// the asset path it was loaded from.
class Sprite {
  public:
    explicit Sprite(std::string path) : path_(std::move(path)) {}

    const std::string& path() const { return path_; }

    // The sprite of the image file at an asset path ("Assets/Res/AtlasRes/Map/tile/1_1.png"),
    // loaded once per asset root and shared. A path without a file gives none; it is
    // logged the first time it is asked for, and a file that appears later is loaded.
    static std::shared_ptr<const Sprite> Load(std::string_view path);

  private:
    std::string path_;
};

}  // namespace diceboard::platform::scene
