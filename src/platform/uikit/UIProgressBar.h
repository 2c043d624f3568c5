#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

class Tweener;

enum class ProgressTitleType { Percent, ValueAndMax, Value, Max };

// A component that shows a value between min and max: its child "bar" is as wide as the
// value's share of its full width, its child "title" (a text field) shows the value.
class UIProgressBar : public UIComponent {
  public:
    UIProgressBar() : UIComponent(ObjectKind::ProgressBar) {}

    ProgressTitleType titleType = ProgressTitleType::Percent;

    double value() const { return value_; }
    void set_value(double v);
    double min() const { return min_; }
    void set_min(double v);
    double max() const { return max_; }
    void set_max(double v);

    // Moves the value there over the seconds; a running value tween is killed first.
    std::shared_ptr<Tweener> TweenValue(double value, double duration);

    // After the builder added the children: remembers the bar's full width.
    void Setup();

  private:
    void Show();

    double value_ = 0;
    double min_ = 0;
    double max_ = 100;
    double barFullWidth_ = -1;
    std::weak_ptr<Tweener> tween_;
};

}  // namespace diceboard::platform::uikit
