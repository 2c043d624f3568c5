/*
 * Holds two doubles that compare equal only when both match.
 */
#pragma once

namespace diceboard::platform::uikit {

struct Vector2 {
    double x = 0;
    double y = 0;

    friend bool operator==(const Vector2&, const Vector2&) = default;
};

}  // namespace diceboard::platform::uikit
