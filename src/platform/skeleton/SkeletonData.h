#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace diceboard::platform::skeleton {

// What a headless skeleton needs of its data: the animations by name, each with its
// length and its named events.
class SkeletonData {
  public:
    struct Event {
        std::string name;
        double time = 0;
    };
    struct Animation {
        std::string name;
        double duration = 0;
        std::vector<Event> events;  // in time order
    };

    std::string name;

    void AddAnimation(Animation animation);
    const Animation* FindAnimation(std::string_view name) const;
    const std::vector<Animation>& animations() const { return animations_; }

  private:
    std::vector<Animation> animations_;
};

}  // namespace diceboard::platform::skeleton
