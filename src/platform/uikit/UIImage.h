/*
 * Holds the texture of a still picture and the name of its blend mode; it only stores them and
 * draws nothing.
 */
#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Texture.h"
#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

// A picture of the package.
class UIImage : public UIObject {
  public:
    UIImage() : UIObject(ObjectKind::Image) {}

    std::string blendMode = "Normal";
    std::shared_ptr<const Texture> texture;
};

}  // namespace diceboard::platform::uikit
