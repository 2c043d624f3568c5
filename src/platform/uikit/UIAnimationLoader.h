#pragma once

#include <memory>
#include <string>

#include "platform/skeleton/AnimationState.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

// Shows a skeletal animation: a skeleton given by address ("ui://Pkg/Skeleton") or set
// directly, the animation playing on track 0 by name, looping or not. While playing, its
// time runs on the UI timers.
class UIAnimationLoader : public UIObject {
  public:
    UIAnimationLoader();

    const std::string& url() const { return url_; }
    void set_url(std::string url);
    void SetSkeleton(std::shared_ptr<const skeleton::SkeletonData> data);
    const std::shared_ptr<const skeleton::SkeletonData>& skeletonData() const {
        return animationState_->data();
    }

    const std::string& animationName() const { return animationName_; }
    void set_animationName(std::string name);
    bool loop() const { return loop_; }
    void set_loop(bool loop);
    bool playing() const { return playing_; }
    void set_playing(bool playing);

    // The skeleton's animation state: completion and event listeners, SetAnimation.
    skeleton::AnimationState& animationState() { return *animationState_; }

    void Dispose() override;

  private:
    void Restart();
    void UpdateTicking();
    void OnFrame(const std::any&);

    std::string url_;
    std::string animationName_;
    bool loop_ = false;
    bool playing_ = true;
    bool ticking_ = false;
    std::unique_ptr<skeleton::AnimationState> animationState_;
};

}  // namespace diceboard::platform::uikit
