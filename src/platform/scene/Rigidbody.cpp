/*
 * Sums forces until Sleep zeroes them; adding one, even a zero vector, wakes the body.
 */
#include "platform/scene/Rigidbody.h"

namespace diceboard::platform::scene {

void Rigidbody::AddForce(Vector3 force) {
    force_.x += force.x;
    force_.y += force.y;
    force_.z += force.z;
    sleeping_ = false;
}

void Rigidbody::Sleep() {
    force_ = {};
    sleeping_ = true;
}

}  // namespace diceboard::platform::scene
