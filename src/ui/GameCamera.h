#pragma once

#include "platform/scene/Component.h"

namespace diceboard {

// Put beside a camera in a scene: keeps the design aspect visible on narrower screens
// by widening the camera's orthographic size when it is created.
class GameCamera : public platform::scene::Component {
  public:
    GameCamera() = default;
    GameCamera(int screenWidth, int screenHeight)
        : screenWidth(screenWidth), screenHeight(screenHeight) {}

    // The design size in pixels.
    int screenWidth = 0;
    int screenHeight = 0;

  protected:
    void Awake() override;
};

}  // namespace diceboard
