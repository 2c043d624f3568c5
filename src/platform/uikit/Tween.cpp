/*
 * Takes a tween through its life. Advance counts off the delay, runs Startup once and passes the
 * seconds after the delay to Evaluate; Finish sets the final value and runs the completion. Killed
 * and completed are final: Advance then returns false and Kill does nothing. A target that is gone
 * or disposed ends the tween without its completion.
 */
#include "platform/uikit/Tween.h"

#include <algorithm>

#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

Tween::Tween(double duration) : duration_(std::max(0.0, duration)) {}

double Tween::normalizedTime() const {
    if (completed_) {
        return 1;
    }
    // Without a duration there is nothing to divide by; progress jumps from 0 to 1 when the delay
    // is over.
    if (duration_ <= 0) {
        return elapsed_ >= delay_ ? 1 : 0;
    }
    return std::clamp((elapsed_ - delay_) / duration_, 0.0, 1.0);
}

bool Tween::HasTarget(const UIObject* target) const {
    return hasTarget_ && targetId_ == target;
}

bool Tween::TargetGone() const {
    if (!hasTarget_) {
        return false;
    }
    auto t = target_.lock();
    return t == nullptr || t->isDisposed();
}

void Tween::Kill(bool complete) {
    if (killed_ || completed_) {
        return;
    }
    if (complete && !TargetGone()) {
        auto self = shared_from_this();
        if (!started_) {
            started_ = true;
            Startup();
        }
        elapsed_ = delay_ + duration_;
        Finish();
        return;
    }
    killed_ = true;
}

void Tween::Finish() {
    if (completed_) {
        return;
    }
    // Set first, so a Kill from inside Evaluate or the completion returns at once.
    completed_ = true;
    // Keep the tween alive while its callbacks run: they may drop the last handle.
    auto self = shared_from_this();
    CompleteCallback complete = std::move(onComplete_);
    onComplete_ = {};
    // Ends on the exact duration, not the overshoot: a tween of 1 second at 1.2 is evaluated at 1.
    Evaluate(duration_);
    if (complete && !TargetGone()) {
        complete();
    }
}

bool Tween::Advance(double seconds) {
    if (killed_ || completed_) {
        return false;
    }
    if (TargetGone()) {
        killed_ = true;
        return false;
    }
    auto self = shared_from_this();
    elapsed_ += seconds;
    if (elapsed_ < delay_) {
        return true;
    }
    if (!started_) {
        started_ = true;
        Startup();
        // Startup may run outside code that ends the tween.
        if (killed_ || completed_) {
            return false;
        }
    }
    if (normalizedTime() >= 1) {
        Finish();
        return false;
    }
    Evaluate(elapsed_ - delay_);
    return !killed_ && !completed_;
}

}  // namespace diceboard::platform::uikit
