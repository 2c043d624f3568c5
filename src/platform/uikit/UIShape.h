#pragma once

#include <any>
#include <cstdint>

#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

// A drawn area (rectangle). It can hold an engine object drawn in its place (a render image).
class UIShape : public UIObject {
  public:
    UIShape() : UIObject(ObjectKind::Shape) {}

    std::uint32_t color = 0xFF000000;  // ARGB
    std::any nativeObject;
};

}  // namespace diceboard::platform::uikit
