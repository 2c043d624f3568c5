#pragma once

#include <memory>

namespace diceboard::platform::scene {

class BoxCollider2D;

struct Vector2 {
    float x = 0;
    float y = 0;
    friend bool operator==(const Vector2&, const Vector2&) = default;
};

// What a 2D ray hit: the collider (none for a miss), where and how far along the ray.
struct RaycastHit2D {
    std::shared_ptr<BoxCollider2D> collider;
    Vector2 point;
    float distance = 0;
    explicit operator bool() const { return collider != nullptr; }
};

// Hit tests against the 2D colliders of every loaded scene (the kept nodes included).
class Physics2D {
  public:
    Physics2D() = delete;

    // The first collider along the ray from `origin` within `distance`. A direction of
    // (0, 0) tests the origin point alone. A collider counts while it is enabled and its
    // node active; of colliders hit at the same distance the first in scene order wins
    // (roots in order, each before its children).
    static RaycastHit2D Raycast(Vector2 origin, Vector2 direction, float distance);
};

}  // namespace diceboard::platform::scene
