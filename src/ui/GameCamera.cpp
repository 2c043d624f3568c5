/*
 * Enlarges a camera's orthographic size once, on waking, when the screen is narrower than the
 * design; on other screens the size stays as it was.
 */
#include "ui/GameCamera.h"

#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Screen.h"

namespace diceboard {

using platform::Log;
using platform::scene::Camera;
using platform::scene::Screen;

void GameCamera::Awake() {
    // Keeps an unset 0 x 0 design size away from the division below.
    if (screenWidth <= 0 || screenHeight <= 0) {
        return;
    }
    auto node = this->node();
    auto camera = node ? node->GetComponent<Camera>() : nullptr;
    if (camera == nullptr) {
        Log::Error("[GameCamera] no camera on the node");
        return;
    }
    float size = camera->orthographicSize;
    Log::Info(fmt::format("Screen = {} x {} , Size = {}", Screen::width(), Screen::height(), size));
    float design = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    float actual = static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
    if (design > actual) {
        // Visible width goes with size times aspect, so this preserves the design width: a 720 x
        // 1280 design (0.5625) on a 1080 x 2400 screen (0.45) turns size 5 into 6.25.
        size = size * design / actual;
        Log::Info(fmt::format("Camera New Size: {}", size));
        camera->orthographicSize = size;
    }
}

}  // namespace diceboard
