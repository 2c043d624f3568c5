#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace diceboard::platform::scene {

// A frame-animation player with named states. Headless it plays no frames: it keeps the
// state it was told to play, from where, and at what speed.
class Animator : public Component {
  public:
    Animator() = default;
    explicit Animator(std::vector<std::string> states) : states_(std::move(states)) {}

    // 1 plays at normal speed, 0 holds the current frame.
    float speed = 1;

    const std::vector<std::string>& states() const { return states_; }
    bool HasState(std::string_view state) const;

    // Starts the state on the layer at a point of its length (0 start, 1 end); an unknown
    // state is logged and changes nothing.
    void Play(std::string_view state, int layer = 0, float normalizedTime = 0);

    // The state played last (empty before the first Play), its layer and start point, and
    // how many times Play has started a state.
    const std::string& currentState() const { return current_; }
    int currentLayer() const { return layer_; }
    float normalizedTime() const { return normalizedTime_; }
    int playCount() const { return playCount_; }

  private:
    std::vector<std::string> states_;
    std::string current_;
    int layer_ = 0;
    float normalizedTime_ = 0;
    int playCount_ = 0;
};

}  // namespace diceboard::platform::scene
