#pragma once

#include <string>

#include "platform/scene/Component.h"

namespace diceboard::platform::scene {

// An engine UI text label on a node. Headless, the label is its text.
class Text : public Component {
  public:
    Text() = default;

    std::string text;
};

}  // namespace diceboard::platform::scene
