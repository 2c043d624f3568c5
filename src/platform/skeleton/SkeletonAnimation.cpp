/*
 * Ties an AnimationState to a node's public fields, which Initialize reads once.
 */
#include "platform/skeleton/SkeletonAnimation.h"

namespace diceboard::platform::skeleton {

void SkeletonAnimation::Initialize(bool overwrite) {
    if (state_ != nullptr && !overwrite) {
        return;
    }
    // Replacing the state drops its listeners and tracks, and pointers from state() stop being
    // valid.
    state_ = std::make_unique<AnimationState>(skeletonDataAsset);
    if (!AnimationName.empty() && skeletonDataAsset != nullptr) {
        state_->SetAnimation(0, AnimationName, loop);
    }
}

void SkeletonAnimation::Update(double seconds) {
    if (state_ != nullptr && active) {
        state_->Update(seconds);
    }
}

}  // namespace diceboard::platform::skeleton
