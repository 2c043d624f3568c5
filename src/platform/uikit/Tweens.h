#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/Tweener.h"

namespace diceboard::platform::uikit {

class UIObject;

// The running tweens, advanced by Update() with the frame's real delta.
class Tweens {
  public:
    static Tweens& Instance();

    std::shared_ptr<Tweener> To(double from, double to, double duration);
    // Kills the tweens bound to the target.
    void Kill(const UIObject* target, bool complete = false);
    bool IsTweening(const UIObject* target) const;
    void Clear();
    int count() const;

    void Update(double realDeltaSeconds);

  private:
    std::vector<std::shared_ptr<Tweener>> tweens_;
};

}  // namespace diceboard::platform::uikit
