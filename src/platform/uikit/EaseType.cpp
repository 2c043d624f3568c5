/*
 * Maps linear progress to eased progress. Input outside 0 to 1 is clamped first, so each curve
 * starts at exactly 0 and ends at exactly 1.
 */
#include "platform/uikit/EaseType.h"

#include <cmath>
#include <numbers>

namespace diceboard::platform::uikit {

double Ease(EaseType type, double t) {
    if (t <= 0) {
        return 0;
    }
    if (t >= 1) {
        return 1;
    }
    switch (type) {
        case EaseType::Linear:
            return t;
        case EaseType::QuadIn:
            return t * t;
        case EaseType::QuadOut:
            return t * (2 - t);
        case EaseType::QuadInOut:
            // Two parabolas that meet at 0.5: t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
            return t < 0.5 ? 2 * t * t : -1 + (4 - 2 * t) * t;
        case EaseType::CubicIn:
            return t * t * t;
        case EaseType::CubicOut: {
            // The shifted u runs from -1 to 0, so t = 0.5 gives -0.125 + 1 = 0.875.
            double u = t - 1;
            return u * u * u + 1;
        }
        case EaseType::QuartIn:
            return t * t * t * t;
        case EaseType::QuartOut: {
            double u = t - 1;
            return 1 - u * u * u * u;
        }
        case EaseType::SineInOut:
            return -(std::cos(std::numbers::pi * t) - 1) / 2;
    }
    return t;
}

}  // namespace diceboard::platform::uikit
