#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/EaseType.h"

namespace diceboard::platform::uikit {

class UIObject;

// One running tween of the tween service: a duration after an optional delay, an ease, an
// optional target whose disposal ends it without callbacks, and a completion. The kinds
// (value, path, sequence) say what a point in time means. Time moves only in the service's
// Update, or in the sequence a tween was inserted into.
class Tween : public std::enable_shared_from_this<Tween> {
  public:
    using CompleteCallback = std::function<void()>;

    virtual ~Tween() = default;
    Tween(const Tween&) = delete;
    Tween& operator=(const Tween&) = delete;

    double delay() const { return delay_; }
    double duration() const { return duration_; }
    // Linear progress 0..1 (delay excluded).
    double normalizedTime() const;
    bool completed() const { return completed_; }
    bool killed() const { return killed_; }
    // Inserted into a sequence, which then drives it.
    bool nested() const { return nested_; }
    std::shared_ptr<UIObject> target() const { return target_.lock(); }
    bool HasTarget(const UIObject* target) const;

    // Stops the tween; with complete, it first jumps to the end and runs its callbacks.
    void Kill(bool complete = false);

  protected:
    explicit Tween(double duration);

    // Once, when the delay is over, right before the first Evaluate.
    virtual void Startup() {}
    // Applies the state `seconds` into the tween (0 to the duration).
    virtual void Evaluate(double seconds) = 0;

    // Moves the tween on; false once it is over.
    bool Advance(double seconds);
    bool TargetGone() const;
    void Finish();

    double duration_;
    double delay_ = 0;
    double elapsed_ = 0;
    EaseType ease_ = EaseType::QuadOut;
    bool hasTarget_ = false;
    std::weak_ptr<UIObject> target_;
    const UIObject* targetId_ = nullptr;
    CompleteCallback onComplete_;
    bool completed_ = false;
    bool killed_ = false;
    bool started_ = false;
    bool nested_ = false;

  private:
    friend class Tweens;
    friend class Sequence;
};

// The chaining setters every kind shares, returning the kind itself:
//   Tweens::Instance().Path(...)->SetEase(EaseType::Linear)->OnWaypointChange(...);
template <class Derived>
class TweenSettings : public Tween {
  public:
    std::shared_ptr<Derived> SetEase(EaseType ease) {
        ease_ = ease;
        return Self();
    }
    std::shared_ptr<Derived> SetDelay(double seconds) {
        delay_ = seconds > 0 ? seconds : 0;
        return Self();
    }
    std::shared_ptr<Derived> SetTarget(const std::shared_ptr<UIObject>& target) {
        target_ = target;
        targetId_ = target.get();
        hasTarget_ = target != nullptr;
        return Self();
    }
    std::shared_ptr<Derived> OnComplete(CompleteCallback cb) {
        onComplete_ = std::move(cb);
        return Self();
    }
    EaseType ease() const { return ease_; }

  protected:
    using Tween::Tween;
    std::shared_ptr<Derived> Self() {
        return std::static_pointer_cast<Derived>(shared_from_this());
    }
};

}  // namespace diceboard::platform::uikit
