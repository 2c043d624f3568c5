/*
 * Turns trackTime into a position: held at the end without loop, wrapped with it, so 2.5 s of a 1
 * s loop gives 0.5.
 */
#include "platform/skeleton/TrackEntry.h"

#include <cmath>

namespace diceboard::platform::skeleton {

double TrackEntry::AnimationTime() const {
    if (AnimationEnd <= 0) {
        return 0;
    }
    if (!loop) {
        return trackTime < AnimationEnd ? trackTime : AnimationEnd;
    }
    return std::fmod(trackTime, AnimationEnd);
}

}  // namespace diceboard::platform::skeleton
