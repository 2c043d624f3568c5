#pragma once

#include <functional>
#include <vector>

#include "platform/scene/Component.h"

namespace diceboard::platform::scene {

// An engine UI button on a node. The headless input presses it by node path; a button
// on an inactive node, disabled, or not interactable cannot be pressed.
class Button : public Component {
  public:
    // The click listeners, run in the order they were added.
    class ClickedEvent {
      public:
        void AddListener(std::function<void()> listener);
        void RemoveAllListeners() { listeners_.clear(); }
        void Invoke() const;
        int count() const { return static_cast<int>(listeners_.size()); }

      private:
        std::vector<std::function<void()>> listeners_;
    };

    Button() = default;

    ClickedEvent onClick;
    bool interactable = true;

    // A tap: runs the click listeners; false (nothing runs) when it cannot be pressed.
    bool Press();
};

}  // namespace diceboard::platform::scene
