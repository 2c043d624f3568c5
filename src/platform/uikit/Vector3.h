#pragma once

namespace diceboard::platform::uikit {

// A point in the engine's 3D space, as the tween service moves scene nodes along paths.
struct Vector3 {
    double x = 0;
    double y = 0;
    double z = 0;

    friend bool operator==(const Vector3&, const Vector3&) = default;
};

}  // namespace diceboard::platform::uikit
