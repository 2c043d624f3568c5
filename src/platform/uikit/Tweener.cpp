#include "platform/uikit/Tweener.h"

#include <algorithm>

#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

Tweener::Tweener(double from, double to, double duration)
    : from_(from), to_(to), duration_(std::max(0.0, duration)), value_(from) {}

std::shared_ptr<Tweener> Tweener::SetEase(EaseType ease) {
    ease_ = ease;
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::SetDelay(double seconds) {
    delay_ = std::max(0.0, seconds);
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::SetTarget(const std::shared_ptr<UIObject>& target) {
    target_ = target;
    targetId_ = target.get();
    hasTarget_ = target != nullptr;
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::OnUpdate(UpdateCallback cb) {
    onUpdate_ = std::move(cb);
    return shared_from_this();
}

std::shared_ptr<Tweener> Tweener::OnComplete(CompleteCallback cb) {
    onComplete_ = std::move(cb);
    return shared_from_this();
}

double Tweener::normalizedTime() const {
    if (completed_) {
        return 1;
    }
    if (duration_ <= 0) {
        return elapsed_ >= delay_ ? 1 : 0;
    }
    return std::clamp((elapsed_ - delay_) / duration_, 0.0, 1.0);
}

bool Tweener::HasTarget(const UIObject* target) const {
    return hasTarget_ && targetId_ == target;
}

bool Tweener::TargetGone() const {
    if (!hasTarget_) {
        return false;
    }
    auto t = target_.lock();
    return t == nullptr || t->isDisposed();
}

void Tweener::Kill(bool complete) {
    if (killed_ || completed_) {
        return;
    }
    if (complete && !TargetGone()) {
        elapsed_ = delay_ + duration_;
        Finish();
        return;
    }
    killed_ = true;
}

void Tweener::Finish() {
    completed_ = true;
    value_ = to_;
    // Keep the tween alive while its callbacks run: they may drop the last handle.
    auto self = shared_from_this();
    UpdateCallback update = onUpdate_;
    CompleteCallback complete = std::move(onComplete_);
    if (update) {
        update(*this);
    }
    if (complete && !TargetGone()) {
        complete();
    }
}

bool Tweener::Advance(double seconds) {
    if (killed_ || completed_) {
        return false;
    }
    if (TargetGone()) {
        killed_ = true;
        return false;
    }
    elapsed_ += seconds;
    if (elapsed_ < delay_) {
        return true;
    }
    double t = normalizedTime();
    if (t >= 1) {
        Finish();
        return false;
    }
    value_ = from_ + (to_ - from_) * Ease(ease_, t);
    if (onUpdate_) {
        auto self = shared_from_this();
        UpdateCallback update = onUpdate_;
        update(*this);
    }
    return !killed_ && !completed_;
}

}  // namespace diceboard::platform::uikit
