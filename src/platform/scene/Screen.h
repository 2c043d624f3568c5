#pragma once

namespace diceboard::platform::scene {

// A rectangle in screen pixels (origin bottom left, as the engine reports it).
struct ScreenRect {
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    friend bool operator==(const ScreenRect&, const ScreenRect&) = default;
};

// The device screen in pixels and the part of it not covered by notches and bars.
// Headless there is no device: the size is a setting (720 x 1280 until told otherwise)
// and the safe area is the whole screen unless set.
class Screen {
  public:
    static int width();
    static int height();
    // Also resets the safe area to the whole screen.
    static void SetResolution(int width, int height);

    static ScreenRect safeArea();
    static void SetSafeArea(ScreenRect area);
};

}  // namespace diceboard::platform::scene
