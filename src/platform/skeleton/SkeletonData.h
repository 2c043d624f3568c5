#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace diceboard::platform::skeleton {

class SkeletonDataError : public std::runtime_error {
  public:
    explicit SkeletonDataError(const std::string& what) : std::runtime_error(what) {}
};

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

    // Reads a skeleton data file (the "<skeleton>" element of the UI package format):
    //   <skeleton name="god"><animation name="spin" duration="1">
    //     <event name="best" time="0.5"/></animation></skeleton>
    // Throws SkeletonDataError.
    static SkeletonData Parse(std::string_view xml);

    void AddAnimation(Animation animation);
    const Animation* FindAnimation(std::string_view name) const;
    const std::vector<Animation>& animations() const { return animations_; }

  private:
    std::vector<Animation> animations_;
};

}  // namespace diceboard::platform::skeleton
