#include "platform/scene/Button.h"

namespace diceboard::platform::scene {

void Button::ClickedEvent::AddListener(std::function<void()> listener) {
    if (listener) {
        listeners_.push_back(std::move(listener));
    }
}

void Button::ClickedEvent::Invoke() const {
    // A listener may add or remove listeners; this click runs the ones it started with.
    auto copy = listeners_;
    for (const auto& listener : copy) {
        listener();
    }
}

bool Button::Press() {
    if (!interactable || !isActiveAndEnabled()) {
        return false;
    }
    onClick.Invoke();
    return true;
}

}  // namespace diceboard::platform::scene
