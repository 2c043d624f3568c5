#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonData.h"

namespace diceboard {

// A skeletal animation on a scene node (the engine's skeleton component): its data, the
// animation state that plays it, looping, and the sorting order of its renderer. Its time
// moves with the frames while the node is active, or by Update(seconds).
class SkeletonAnimation : public platform::scene::Component {
  public:
    SkeletonAnimation() = default;

    std::shared_ptr<const platform::skeleton::SkeletonData> skeletonDataAsset;
    // The animation started on track 0 by Initialize; empty for none.
    std::string AnimationName;
    bool loop = false;
    // The renderer's sorting order.
    int sortingOrder = 0;

    bool valid() const { return state_ != nullptr; }
    // The animation state; made by Initialize (an empty one before).
    platform::skeleton::AnimationState& state();

    // Builds the state from the data; with overwrite, an earlier state is replaced.
    void Initialize(bool overwrite);
    // Moves the animation on by `seconds`.
    void Update(double seconds);

  protected:
    void Update() override;

  private:
    std::unique_ptr<platform::skeleton::AnimationState> state_;
};

}  // namespace diceboard
