#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

// An orthographic camera on a node, looking along +z with y up. It sees a box of
// 2 x orthographicSize world units in height, as wide as the screen's aspect makes it.
// Screen points are in pixels with the origin bottom left; their z is the distance in
// front of the camera. Rendering does not exist headless: the camera only converts.
class Camera : public Component {
  public:
    Camera() = default;

    float orthographicSize = 5;
    // Render layers the camera draws, as a bit mask (-1: all).
    int cullingMask = -1;

    // The node's position in the world.
    Vector3 position() const;

    // The screen size in pixels the camera renders to (the device screen).
    float pixelWidth() const;
    float pixelHeight() const;

    Vector3 WorldToScreenPoint(Vector3 world) const;
    Vector3 ScreenToWorldPoint(Vector3 screen) const;

    // Gives `other` this camera's settings (not its node or enabled state).
    void CopyFrom(const Camera& other);
};

}  // namespace diceboard::platform::scene
