#pragma once

namespace diceboard::platform::uikit {

enum class EaseType {
    Linear,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    QuartIn,
    QuartOut,
    SineInOut,
};

// The eased fraction for t in [0, 1].
double Ease(EaseType type, double t);

}  // namespace diceboard::platform::uikit
