#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/Tween.h"

namespace diceboard::platform::uikit {

// Tweens and callbacks at given times on one clock. A tween inserted here leaves the
// service's own list and runs when the sequence's time reaches its insertion time; a
// callback runs once, when the time reaches its time. Items of one time run in the order
// they were inserted; a frame that passes several times runs them in time order. The
// sequence lasts until its last item is done; killing it stops its items with it.
class Sequence : public TweenSettings<Sequence> {
  public:
    // A sequence keeps its own clock: its time is not eased.
    Sequence() : TweenSettings(0) { ease_ = EaseType::Linear; }

    std::shared_ptr<Sequence> Insert(double atSeconds, const std::shared_ptr<Tween>& tween);
    std::shared_ptr<Sequence> InsertCallback(double atSeconds, CompleteCallback callback);

    std::size_t itemCount() const { return items_.size(); }

  protected:
    void Evaluate(double seconds) override;

  private:
    struct Item {
        double at = 0;
        std::shared_ptr<Tween> tween;
        CompleteCallback callback;
        // Seconds handed to the tween so far, and whether it has been started; whether the
        // callback has run.
        double given = 0;
        bool begun = false;
        bool fired = false;
    };

    void Add(Item item);

    std::vector<Item> items_;
};

}  // namespace diceboard::platform::uikit
