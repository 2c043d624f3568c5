/*
 * Plays tweens and callbacks from one clock. The insert methods keep the items sorted by time, and
 * Evaluate walks them up to the current second, giving each due tween just the seconds it has not
 * had yet. An inserted tween is taken off the service's list so that it is not advanced twice.
 */
#include "platform/uikit/Sequence.h"

#include <algorithm>

#include "platform/uikit/Tweens.h"

namespace diceboard::platform::uikit {

std::shared_ptr<Sequence> Sequence::Insert(double atSeconds, const std::shared_ptr<Tween>& tween) {
    if (tween == nullptr || tween.get() == this) {
        return Self();
    }
    tween->nested_ = true;
    Tweens::Instance().Unlist(tween.get());
    Item item;
    item.at = std::max(0.0, atSeconds);
    item.tween = tween;
    // The tween's delay counts too: at 1 with delay 0.5 and duration 2, the sequence lasts at
    // least 3.5 seconds.
    duration_ = std::max(duration_, item.at + tween->delay() + tween->duration());
    Add(std::move(item));
    return Self();
}

std::shared_ptr<Sequence> Sequence::InsertCallback(double atSeconds, CompleteCallback callback) {
    Item item;
    item.at = std::max(0.0, atSeconds);
    item.callback = std::move(callback);
    duration_ = std::max(duration_, item.at);
    Add(std::move(item));
    return Self();
}

void Sequence::Add(Item item) {
    // Stable by time: items of one time keep their order of insertion.
    auto at = std::upper_bound(items_.begin(), items_.end(), item.at,
                               [](double t, const Item& i) { return t < i.at; });
    items_.insert(at, std::move(item));
}

void Sequence::Evaluate(double seconds) {
    auto self = shared_from_this();
    for (std::size_t n = 0; n < items_.size(); ++n) {
        if (killed_) {
            return;
        }
        Item& item = items_[n];
        if (seconds < item.at) {
            break;
        }
        if (item.tween == nullptr) {
            if (!item.fired) {
                item.fired = true;
                if (item.callback) {
                    CompleteCallback cb = item.callback;
                    cb();
                }
            }
            continue;
        }
        const double due = seconds - item.at;
        // For a tween at 1.0, a frame at 1.5 hands over 0.5 and the next at 1.8 hands over 0.3.
        const double step = due - item.given;
        // The first step may be 0, so a tween due exactly now still starts.
        if (item.begun && step <= 0) {
            continue;
        }
        item.begun = true;
        item.given = due;
        auto tween = item.tween;
        tween->Advance(step);
    }
}

}  // namespace diceboard::platform::uikit
