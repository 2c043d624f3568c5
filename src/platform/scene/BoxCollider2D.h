#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Physics2D.h"

namespace diceboard::platform::scene {

// An axis-aligned box on its node's plane that the 2D hit tests find: centred at the
// node's world position plus the offset, both the size and the offset scaled by the
// node's world scale (rotation is not regarded).
class BoxCollider2D : public Component {
  public:
    BoxCollider2D() = default;
    BoxCollider2D(Vector2 size, Vector2 offset) : size(size), offset(offset) {}

    Vector2 size{1, 1};
    Vector2 offset;

    // The box in world coordinates: lower-left and upper-right corners.
    void WorldBounds(Vector2& min, Vector2& max) const;
};

}  // namespace diceboard::platform::scene
