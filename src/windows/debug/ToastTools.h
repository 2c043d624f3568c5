#pragma once

#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"
#include "platform/scene/Text.h"

namespace diceboard {

// A short-lived message line of the SDK test screen: shown by Toast, hidden 1.5 s of
// game time after the latest one.
class ToastTools : public platform::scene::Component {
  public:
    static constexpr double kShowSeconds = 1.5;

    ToastTools() = default;

    // The line's text element (on the same node).
    std::shared_ptr<platform::scene::Text> text;
    // A hide routine is running.
    bool timer = false;

    // Shows `str`; a toast within the shown time replaces the text and restarts the wait.
    void Toast(const std::string& str);

  protected:
    void Awake() override;

  private:
    platform::scene::Routine HideLater();
};

}  // namespace diceboard
