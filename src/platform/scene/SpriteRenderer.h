#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "platform/scene/Sprite.h"

namespace diceboard::platform::scene {

// Draws a sprite on its node. Renderers with a higher sorting order draw in front of
// those with a lower one. Headless, nothing is drawn: the renderer keeps what it would.
class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;

    // None shows nothing.
    std::shared_ptr<const Sprite> sprite;
    int sortingOrder = 0;
};

}  // namespace diceboard::platform::scene
