#pragma once

#include <memory>
#include <vector>

#include "platform/uikit/PathTweener.h"
#include "platform/uikit/Sequence.h"
#include "platform/uikit/Tweener.h"

namespace diceboard::platform::uikit {

class UIObject;

// The running tweens, advanced by Update() with the frame's real delta. A tween made
// during an Update starts with the next one. Tweens inserted into a sequence are driven
// by it and are not counted here.
class Tweens {
  public:
    static Tweens& Instance();

    std::shared_ptr<Tweener> To(double from, double to, double duration);
    // From the getter's value when the tween starts to `to`, every value to the setter.
    std::shared_ptr<Tweener> To(Tweener::Getter getter, Tweener::Setter setter, double to,
                                double duration);
    // Along the waypoints from the getter's position when the tween starts.
    std::shared_ptr<PathTweener> Path(PathTweener::Getter getter, PathTweener::Setter setter,
                                      std::vector<Vector3> waypoints, double duration);
    // An empty sequence; it starts with the next Update and lasts as long as what is
    // inserted into it by then.
    std::shared_ptr<Sequence> NewSequence();

    // Kills the tweens bound to the target.
    void Kill(const UIObject* target, bool complete = false);
    bool IsTweening(const UIObject* target) const;
    void Clear();
    int count() const;

    void Update(double realDeltaSeconds);

  private:
    friend class Sequence;

    template <class T>
    std::shared_ptr<T> Add(std::shared_ptr<T> tween) {
        tweens_.push_back(tween);
        return tween;
    }
    // A tween a sequence takes over leaves the list.
    void Unlist(const Tween* tween);

    std::vector<std::shared_ptr<Tween>> tweens_;
};

}  // namespace diceboard::platform::uikit
