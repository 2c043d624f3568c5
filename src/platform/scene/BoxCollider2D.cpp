/*
 * Computes a box collider's world rectangle from its node's position and scale.
 */
#include "platform/scene/BoxCollider2D.h"

#include <cmath>

#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

void BoxCollider2D::WorldBounds(Vector2& min, Vector2& max) const {
    auto n = node();
    if (n == nullptr) {
        min = max = {};
        return;
    }
    const Vector3 p = n->position();
    const Vector3 s = n->lossyScale();
    const float cx = p.x + offset.x * s.x;
    const float cy = p.y + offset.y * s.y;
    // A mirrored node has a negative scale; abs keeps min below max. Size 2 at scale -3 gives a
    // half width of 3.
    const float hw = std::abs(size.x * s.x) * 0.5f;
    const float hh = std::abs(size.y * s.y) * 0.5f;
    min = {cx - hw, cy - hh};
    max = {cx + hw, cy + hh};
}

}  // namespace diceboard::platform::scene
