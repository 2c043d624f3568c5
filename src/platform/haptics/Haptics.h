#pragma once

#include <vector>

namespace diceboard::platform::haptics {

// The phone's vibration motor. Headless it records what it was asked to play, in order;
// tests read it.
class Haptics {
  public:
    struct Pulse {
        // A plain vibration, or a transient pulse of an intensity and sharpness (0 to 1).
        bool plain = false;
        float intensity = 0;
        float sharpness = 0;
    };

    Haptics() = delete;

    // One plain vibration.
    static void Vibrate();
    // One short pulse; values outside 0 to 1 are clamped.
    static void PlayTransient(float intensity, float sharpness);

    static const std::vector<Pulse>& played();
    static void Clear();
};

}  // namespace diceboard::platform::haptics
