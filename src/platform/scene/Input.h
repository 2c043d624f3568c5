#pragma once

#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

// The primary pointer (the finger on the touch screen) as a frame sees it. Headless,
// presses come from the code that stands in for the screen: a press made between two
// frames, or during one, is the press of the next frame, as the engine gathers input
// before a frame begins.
class Input {
  public:
    Input() = delete;

    // A press at a screen point (pixels, origin bottom left); `overUI` when the UI toolkit
    // has an object under that point.
    static void PressPointer(Vector3 screenPosition, bool overUI = false);

    // The pointer went down in the current frame.
    static bool GetPointerDown();
    // Where the pointer was last pressed.
    static Vector3 pointerPosition();
    // The last press was over a UI object.
    static bool IsPointerOverUI();

    // No press, the pointer at the origin; for tests.
    static void Reset();
};

}  // namespace diceboard::platform::scene
