#pragma once

#include <functional>
#include <memory>

#include "platform/uikit/Tween.h"

namespace diceboard::platform::uikit {

// A value moving from `from` to `to` over `duration` seconds. Setters chain:
//   Tweens::Instance().To(0, 100, 1)->SetEase(EaseType::Linear)->OnUpdate(...);
// Made with a getter, the start value is read when the tween starts (after its delay,
// or when its sequence reaches it), and every value goes to the setter.
// A tween with a target dies, without callbacks, once the target is disposed.
class Tweener : public TweenSettings<Tweener> {
  public:
    using UpdateCallback = std::function<void(Tweener&)>;
    using Getter = std::function<double()>;
    using Setter = std::function<void(double)>;

    Tweener(double from, double to, double duration);
    Tweener(Getter getter, Setter setter, double to, double duration);

    std::shared_ptr<Tweener> OnUpdate(UpdateCallback cb);

    double startValue() const { return from_; }
    double endValue() const { return to_; }
    // The current (eased) value.
    double value() const { return value_; }

  protected:
    void Startup() override;
    void Evaluate(double seconds) override;

  private:
    double from_, to_;
    double value_;
    Getter getter_;
    Setter setter_;
    UpdateCallback onUpdate_;
};

}  // namespace diceboard::platform::uikit
