/*
 * Shows a number as the width of the child "bar" and as text in the child "title". The setters,
 * Setup and each tween step end in Show, which recomputes both from the current fields.
 */
#include "platform/uikit/UIProgressBar.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/uikit/Tweens.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit {

void UIProgressBar::set_value(double v) {
    value_ = v;
    Show();
}

void UIProgressBar::set_min(double v) {
    min_ = v;
    Show();
}

void UIProgressBar::set_max(double v) {
    max_ = v;
    Show();
}

void UIProgressBar::Setup() {
    if (auto bar = GetChild("bar")) {
        // Call this while the bar has its full width: once Show has narrowed a bar of 200 to 50,
        // another call would take 50 as full.
        barFullWidth_ = bar->width();
    }
    Show();
}

void UIProgressBar::Show() {
    if (isDisposed()) {
        return;
    }
    double span = max_ - min_;
    // An empty or reversed range counts as 0, which also avoids dividing by zero. For 50 in 0 to
    // 200 the ratio is 0.25, so a bar of 120 becomes 30.
    double ratio = span > 0 ? std::clamp((value_ - min_) / span, 0.0, 1.0) : 0.0;
    if (auto bar = GetChild("bar"); bar != nullptr && barFullWidth_ >= 0) {
        bar->set_width(std::round(barFullWidth_ * ratio));
    }
    auto title = GetChild("title");
    auto text = title ? title->TryAs<UITextField>() : nullptr;
    if (text == nullptr) {
        return;
    }
    switch (titleType) {
        case ProgressTitleType::Percent:
            // Rounded down, so 99.9% still reads 99%.
            text->set_text(fmt::format("{}%", static_cast<long long>(std::floor(ratio * 100))));
            break;
        case ProgressTitleType::ValueAndMax:
            // Uses the unclamped value: 250 of 200 reads "250/200" beside a full bar.
            text->set_text(fmt::format("{}/{}", static_cast<long long>(std::round(value_)),
                                       static_cast<long long>(std::round(max_))));
            break;
        case ProgressTitleType::Value:
            text->set_text(fmt::format("{}", static_cast<long long>(std::round(value_))));
            break;
        case ProgressTitleType::Max:
            text->set_text(fmt::format("{}", static_cast<long long>(std::round(max_))));
            break;
    }
}

std::shared_ptr<Tweener> UIProgressBar::TweenValue(double value, double duration) {
    // Ends the running tween first, or both would write the value.
    if (auto old = tween_.lock()) {
        old->Kill(false);
    }
    std::weak_ptr<UIObject> weak = weak_from_this();
    auto t = Tweens::Instance()
                 .To(value_, value, duration)
                 ->SetTarget(shared_from_this())
                 ->SetEase(EaseType::Linear)
                 ->OnUpdate([weak](Tweener& tw) {
                     if (auto o = weak.lock()) {
                         std::static_pointer_cast<UIProgressBar>(o)->set_value(tw.value());
                     }
                 });
    tween_ = t;
    return t;
}

}  // namespace diceboard::platform::uikit
