/*
 * Feeds a skeleton and an animation name into an animation state and advances that state by the UI
 * frame delta. A new skeleton or name restarts track 0 from the current settings, so the two can
 * be set in either order. The frame callback is registered with Timers only while the loader is
 * playing and not disposed, and UpdateTicking is the one place that adds or removes it.
 */
#include "platform/uikit/UIAnimationLoader.h"

#include "platform/core/Log.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIPackage.h"

namespace diceboard::platform::uikit {

UIAnimationLoader::UIAnimationLoader()
    : UIObject(ObjectKind::AnimationLoader),
      animationState_(std::make_unique<skeleton::AnimationState>()) {}

void UIAnimationLoader::set_url(std::string url) {
    if (isDisposed() || url == url_) {
        return;
    }
    url_ = std::move(url);
    std::shared_ptr<const skeleton::SkeletonData> data;
    if (!url_.empty()) {
        data = UIPackage::GetSkeletonByURL(url_);
        if (data == nullptr) {
            Log::Warningf("animation loader {}: no skeleton {}", name, url_);
        }
    }
    // Null data from an empty or unknown address is passed on too, which clears the tracks instead
    // of leaving the old animation running.
    SetSkeleton(std::move(data));
}

void UIAnimationLoader::SetSkeleton(std::shared_ptr<const skeleton::SkeletonData> data) {
    if (isDisposed()) {
        return;
    }
    animationState_->set_data(std::move(data));
    Restart();
}

void UIAnimationLoader::set_animationName(std::string name) {
    if (isDisposed()) {
        return;
    }
    // There is no check for an equal name: setting the current one again restarts the animation.
    animationName_ = std::move(name);
    Restart();
}

void UIAnimationLoader::set_loop(bool loop) {
    if (isDisposed() || loop == loop_) {
        return;
    }
    loop_ = loop;
    // Changes the running entry in place, so the animation carries on without a restart.
    if (auto entry = animationState_->GetCurrent(0)) {
        entry->loop = loop;
    }
}

void UIAnimationLoader::set_playing(bool playing) {
    if (isDisposed()) {
        return;
    }
    playing_ = playing;
    UpdateTicking();
}

void UIAnimationLoader::Restart() {
    if (animationState_->data() != nullptr && !animationName_.empty()) {
        animationState_->SetAnimation(0, animationName_, loop_);
    } else {
        animationState_->ClearTracks();
    }
    UpdateTicking();
}

void UIAnimationLoader::UpdateTicking() {
    bool want = playing_ && !isDisposed();
    // Repeated calls with an unchanged wish stop here, so the callback is added once and removed
    // once.
    if (want == ticking_) {
        return;
    }
    ticking_ = want;
    auto cb = Timers::Callback::Of<&UIAnimationLoader::OnFrame>(this);
    if (want) {
        Timers::Instance().AddUpdate(cb);
    } else {
        Timers::Instance().Remove(cb);
    }
}

void UIAnimationLoader::OnFrame(const std::any&) {
    animationState_->Update(Timers::Instance().deltaTime());
}

void UIAnimationLoader::Dispose() {
    if (isDisposed()) {
        return;
    }
    // The base goes first: UpdateTicking then sees isDisposed() and takes the callback bound to
    // this object off the timers.
    UIObject::Dispose();
    UpdateTicking();
    animationState_->ClearTracks();
}

}  // namespace diceboard::platform::uikit
