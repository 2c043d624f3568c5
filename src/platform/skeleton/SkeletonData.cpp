#include "platform/skeleton/SkeletonData.h"

#include <algorithm>

namespace diceboard::platform::skeleton {

void SkeletonData::AddAnimation(Animation animation) {
    std::stable_sort(animation.events.begin(), animation.events.end(),
                     [](const Event& a, const Event& b) { return a.time < b.time; });
    for (Animation& a : animations_) {
        if (a.name == animation.name) {
            a = std::move(animation);
            return;
        }
    }
    animations_.push_back(std::move(animation));
}

const SkeletonData::Animation* SkeletonData::FindAnimation(std::string_view name) const {
    for (const Animation& a : animations_) {
        if (a.name == name) {
            return &a;
        }
    }
    return nullptr;
}

}  // namespace diceboard::platform::skeleton
