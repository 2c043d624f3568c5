#pragma once

#include <string>

namespace diceboard::platform::skeleton {

// The animation playing on one track of an AnimationState.
class TrackEntry {
  public:
    int trackIndex = 0;
    std::string animationName;
    bool loop = false;
    double trackTime = 0;     // seconds since the animation started, loops included
    double AnimationEnd = 0;  // the animation's length
    bool completed = false;   // a non-looping animation that has reached its end

    // Position inside the current loop.
    double AnimationTime() const;
};

}  // namespace diceboard::platform::skeleton
