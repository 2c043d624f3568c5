/*
 * Keeps one process-wide screen size and safe area, which the static functions read and set.
 * Setting the size replaces the area, so a custom area has to be set afterwards.
 */
#include "platform/scene/Screen.h"

#include <algorithm>

namespace diceboard::platform::scene {
namespace {

struct ScreenState {
    int width = 720;
    int height = 1280;
    ScreenRect safeArea{0, 0, 720, 1280};
};

ScreenState& State() {
    static ScreenState state;
    return state;
}

}  // namespace

int Screen::width() {
    return State().width;
}

int Screen::height() {
    return State().height;
}

void Screen::SetResolution(int width, int height) {
    ScreenState& s = State();
    // A size below 1 becomes 1: SetResolution(0, -5) gives 1 x 1.
    s.width = std::max(1, width);
    s.height = std::max(1, height);
    s.safeArea = ScreenRect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

ScreenRect Screen::safeArea() {
    return State().safeArea;
}

void Screen::SetSafeArea(ScreenRect area) {
    State().safeArea = area;
}

}  // namespace diceboard::platform::scene
