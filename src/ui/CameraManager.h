#pragma once

#include <memory>

#include "platform/scene/Camera.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// Holds the board camera and makes disabled copies of cameras for off-screen previews.
class CameraManager : public SingletonTemplate<CameraManager>, public I_Manager {
  public:
    CameraManager() = default;

    // The board camera; absent until InitMainCamera().
    std::shared_ptr<platform::scene::Camera> MainCamrea;

    void Init() override {}
    void Dispose() override {}

    // Takes the camera of the node "Main Camera", puts it at (-10, 0, -5) and lets it
    // render every layer except layer 2.
    void InitMainCamera();
    // A disabled copy of the board camera's node at (-10, 0, -5), orthographic size 3.75.
    std::shared_ptr<platform::scene::Camera> CloneCamera();
    // The same for the UI toolkit's stage camera (the node "Stage Camera").
    std::shared_ptr<platform::scene::Camera> CloneFUICamera();

  private:
    static std::shared_ptr<platform::scene::Camera> Clone(
        const std::shared_ptr<platform::scene::Camera>& source);
};

}  // namespace diceboard
