/*
 * Creates the animation state on first use and advances it either by given seconds or by the
 * application's frame time.
 */
#include "ui/SkeletonAnimation.h"

#include "platform/app/Application.h"

namespace diceboard {

platform::skeleton::AnimationState& SkeletonAnimation::state() {
    if (state_ == nullptr) {
        state_ = std::make_unique<platform::skeleton::AnimationState>(skeletonDataAsset);
    }
    return *state_;
}

// Without overwrite an existing state is kept, so once state() has made an empty one, only
// Initialize(true) starts AnimationName.
void SkeletonAnimation::Initialize(bool overwrite) {
    if (state_ != nullptr && !overwrite) {
        return;
    }
    state_ = std::make_unique<platform::skeleton::AnimationState>(skeletonDataAsset);
    if (!AnimationName.empty() && skeletonDataAsset != nullptr) {
        state_->SetAnimation(0, AnimationName, loop);
    }
}

void SkeletonAnimation::Update(double seconds) {
    state().Update(seconds);
}

void SkeletonAnimation::Update() {
    Update(platform::app::Application::Instance().deltaTime());
}

}  // namespace diceboard
