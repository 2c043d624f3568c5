#include "platform/uikit/Tweens.h"

#include <algorithm>

#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit {

Tweens& Tweens::Instance() {
    return UIRuntime::Get().tweens();
}

std::shared_ptr<Tweener> Tweens::To(double from, double to, double duration) {
    auto t = std::make_shared<Tweener>(from, to, duration);
    tweens_.push_back(t);
    return t;
}

void Tweens::Kill(const UIObject* target, bool complete) {
    std::vector<std::shared_ptr<Tweener>> bound;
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
    for (const auto& t : tweens_) {
        t->killed_ = true;
    }
    tweens_.clear();
}

int Tweens::count() const {
    return static_cast<int>(std::count_if(tweens_.begin(), tweens_.end(), [](const auto& t) {
        return !t->killed() && !t->completed();
    }));
}

void Tweens::Update(double realDeltaSeconds) {
    // Tweens started by a callback of this frame begin with the next one.
    std::vector<std::shared_ptr<Tweener>> running = tweens_;
    for (const auto& t : running) {
        t->Advance(realDeltaSeconds);
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed() || t->completed(); });
}

}  // namespace diceboard::platform::uikit
