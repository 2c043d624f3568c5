/*
 * Keeps the list of running tweens and moves them on with each Update. The factories append a
 * tween as they make it, so it is already listed while the caller chains its settings. Update and
 * the kill by target walk copies of the list, because callbacks run on the way can add or remove
 * tweens; finished entries are swept out afterwards. A tween taken over by a sequence leaves the
 * list, and the sequence drives it.
 */
#include "platform/uikit/Tweens.h"

#include <algorithm>

#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit {

Tweens& Tweens::Instance() {
    return UIRuntime::Get().tweens();
}

std::shared_ptr<Tweener> Tweens::To(double from, double to, double duration) {
    return Add(std::make_shared<Tweener>(from, to, duration));
}

std::shared_ptr<Tweener> Tweens::To(Tweener::Getter getter, Tweener::Setter setter, double to,
                                    double duration) {
    return Add(std::make_shared<Tweener>(std::move(getter), std::move(setter), to, duration));
}

std::shared_ptr<PathTweener> Tweens::Path(PathTweener::Getter getter, PathTweener::Setter setter,
                                          std::vector<Vector3> waypoints, double duration) {
    return Add(std::make_shared<PathTweener>(std::move(getter), std::move(setter),
                                             std::move(waypoints), duration));
}

std::shared_ptr<Sequence> Tweens::NewSequence() {
    return Add(std::make_shared<Sequence>());
}

void Tweens::Unlist(const Tween* tween) {
    std::erase_if(tweens_, [tween](const auto& t) { return t.get() == tween; });
}

void Tweens::Kill(const UIObject* target, bool complete) {
    std::vector<std::shared_ptr<Tween>> bound;
    for (const auto& t : tweens_) {
        if (t->HasTarget(target)) {
            bound.push_back(t);
        }
    }
    for (const auto& t : bound) {
        t->Kill(complete);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed() || t->completed(); });
}

bool Tweens::IsTweening(const UIObject* target) const {
    return std::any_of(tweens_.begin(), tweens_.end(), [&](const auto& t) {
        return t->HasTarget(target) && !t->killed() && !t->completed();
    });
}

void Tweens::Clear() {
    // Marking comes before the clear so that handles held elsewhere, including the copy a running
    // Update walks, report killed().
    for (const auto& t : tweens_) {
        t->killed_ = true;
    }
    tweens_.clear();
}

int Tweens::count() const {
    // Finished tweens can stay listed until the next sweep, so they are filtered out here.
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->killed() && !t->completed();
    }));
}

void Tweens::Update(double realDeltaSeconds) {
    // Tweens started by a callback of this frame begin with the next one.
    std::vector<std::shared_ptr<Tween>> running = tweens_;
    for (const auto& t : running) {
        // A callback earlier in this pass may have put the tween into a sequence; advancing it
        // here too would move it twice.
        if (!t->nested()) {
            t->Advance(realDeltaSeconds);
        }
    }
    std::erase_if(tweens_,
                  [](const auto& t) { return t->killed() || t->completed() || t->nested(); });
}

}  // namespace diceboard::platform::uikit
