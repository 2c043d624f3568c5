#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

// A 3D rigid body. Headless nothing is simulated: the body keeps its gravity switch,
// centre of mass, the forces added to it since it last slept, and whether it sleeps.
class Rigidbody : public Component {
  public:
    Rigidbody() = default;
    explicit Rigidbody(bool useGravity) : useGravity(useGravity) {}

    bool useGravity = true;
    // In the node's local space.
    Vector3 centerOfMass;

    // Adds a force (wakes the body).
    void AddForce(Vector3 force);
    // The sum of the forces added since the body last went to sleep.
    const Vector3& accumulatedForce() const { return force_; }

    // Puts the body to rest: the added forces are forgotten.
    void Sleep();
    void WakeUp() { sleeping_ = false; }
    bool IsSleeping() const { return sleeping_; }

  private:
    Vector3 force_;
    bool sleeping_ = false;
};

}  // namespace diceboard::platform::scene
