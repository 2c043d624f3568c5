/*
 * Holds a single pointer press shared by the whole process. A press is stamped with the number of
 * a frame and queries compare that stamp with the current frame count, so nothing has to clear it
 * when the frame ends.
 */
#include "platform/scene/Input.h"

#include <cstdint>

#include "platform/app/Application.h"

namespace diceboard::platform::scene {
namespace {

struct PointerState {
    // The frame in which the press counts; 0 for none.
    std::int64_t downFrame = 0;
    Vector3 position;
    bool overUI = false;
};

PointerState& State() {
    static PointerState state;
    return state;
}

}  // namespace

void Input::PressPointer(Vector3 screenPosition, bool overUI) {
    PointerState& s = State();
    // Pressed while the count is 7, the stamp is 8: GetPointerDown is true during frame 8 and
    // false again at 9. A second press before then replaces the first.
    s.downFrame = app::Application::Instance().frameCount() + 1;
    s.position = screenPosition;
    s.overUI = overUI;
}

bool Input::GetPointerDown() {
    const PointerState& s = State();
    return s.downFrame != 0 && s.downFrame == app::Application::Instance().frameCount();
}

Vector3 Input::pointerPosition() {
    return State().position;
}

bool Input::IsPointerOverUI() {
    return State().overUI;
}

void Input::Reset() {
    State() = PointerState{};
}

}  // namespace diceboard::platform::scene
