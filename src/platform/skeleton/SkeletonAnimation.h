#pragma once

#include <memory>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonData.h"

namespace diceboard::platform::skeleton {

// A skeletal animation as a scene node carries it: its data, the loop flag and draw order
// of its renderer, and the animation state. Time moves only in Update(seconds), which the
// node's owner calls once per frame.
class SkeletonAnimation {
  public:
    std::shared_ptr<const SkeletonData> skeletonDataAsset;
    bool loop = false;
    int sortingOrder = 0;
    bool active = true;
    // Name of the animation Initialize starts on track 0 (none when empty).
    std::string AnimationName;

    // Builds the state from the data; with overwrite, an existing state is replaced.
    void Initialize(bool overwrite);
    bool valid() const { return state_ != nullptr; }
    // nullptr before Initialize.
    AnimationState* state() const { return state_.get(); }
    void Update(double seconds);

  private:
    std::unique_ptr<AnimationState> state_;
};

}  // namespace diceboard::platform::skeleton
