#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/EaseType.h"

namespace diceboard::platform::uikit {

class UIObject;

// A value moving from `from` to `to` over `duration` seconds. Setters chain:
//   Tweens::Instance().To(0, 100, 1)->SetEase(EaseType::Linear)->OnUpdate(...);
// A tween with a target dies, without callbacks, once the target is disposed.
class Tweener : public std::enable_shared_from_this<Tweener> {
  public:
    using UpdateCallback = std::function<void(Tweener&)>;
    using CompleteCallback = std::function<void()>;

    Tweener(double from, double to, double duration);

    std::shared_ptr<Tweener> SetEase(EaseType ease);
    std::shared_ptr<Tweener> SetDelay(double seconds);
    std::shared_ptr<Tweener> SetTarget(const std::shared_ptr<UIObject>& target);
    std::shared_ptr<Tweener> OnUpdate(UpdateCallback cb);
    std::shared_ptr<Tweener> OnComplete(CompleteCallback cb);

    double startValue() const { return from_; }
    double endValue() const { return to_; }
    double duration() const { return duration_; }
    // The current (eased) value.
    double value() const { return value_; }
    // Linear progress 0..1.
    double normalizedTime() const;
    bool completed() const { return completed_; }
    bool killed() const { return killed_; }
    std::shared_ptr<UIObject> target() const { return target_.lock(); }
    bool HasTarget(const UIObject* target) const;

    // Stops the tween; with complete, it first jumps to the end and runs its callbacks.
    void Kill(bool complete = false);

  private:
    friend class Tweens;

    // False once the tween is over.
    bool Advance(double seconds);
    bool TargetGone() const;
    void Finish();

    double from_, to_, duration_;
    double delay_ = 0;
    double elapsed_ = 0;
    double value_;
    EaseType ease_ = EaseType::QuadOut;
    bool hasTarget_ = false;
    std::weak_ptr<UIObject> target_;
    const UIObject* targetId_ = nullptr;
    UpdateCallback onUpdate_;
    CompleteCallback onComplete_;
    bool completed_ = false;
    bool killed_ = false;
};

}  // namespace diceboard::platform::uikit
