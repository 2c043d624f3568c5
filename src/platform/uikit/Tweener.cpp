/*
 * Interpolates one number through the tween's ease and hands each result to the setter, then to
 * the update callback.
 */
#include "platform/uikit/Tweener.h"

namespace diceboard::platform::uikit {

Tweener::Tweener(double from, double to, double duration)
    : TweenSettings(duration), from_(from), to_(to), value_(from) {}

Tweener::Tweener(Getter getter, Setter setter, double to, double duration)
    : TweenSettings(duration),
      from_(0),
      to_(to),
      value_(0),
      getter_(std::move(getter)),
      setter_(std::move(setter)) {}

std::shared_ptr<Tweener> Tweener::OnUpdate(UpdateCallback cb) {
    onUpdate_ = std::move(cb);
    return Self();
}

void Tweener::Startup() {
    if (getter_) {
        from_ = value_ = getter_();
    }
}

void Tweener::Evaluate(double /*seconds*/) {
    const double t = normalizedTime();
    // The end uses the exact target, so neither rounding nor the ease can leave a residue;
    // halfway, linear from 10 to 20 gives 15.
    value_ = t >= 1 ? to_ : from_ + (to_ - from_) * Ease(ease_, t);
    if (setter_) {
        setter_(value_);
    }
    if (onUpdate_) {
        // The copy stays alive even if the callback replaces itself through OnUpdate.
        UpdateCallback update = onUpdate_;
        update(*this);
    }
}

}  // namespace diceboard::platform::uikit
