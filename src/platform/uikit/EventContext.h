#pragma once

#include <any>
#include <memory>
#include <string>

namespace diceboard::platform::uikit {

class UIObject;

// Key codes the stage reports.
namespace KeyCode {
constexpr int Escape = 27;
constexpr int Return = 13;
}  // namespace KeyCode

// What a listener is told about an event. Touch events bubble from the object that was
// tapped up to the root: `initiator` is that object, `sender` the one whose listener runs.
class EventContext {
  public:
    std::string type;
    std::shared_ptr<UIObject> sender;
    std::shared_ptr<UIObject> initiator;
    std::any data;
    int keyCode = 0;

    void StopPropagation() { stopped_ = true; }
    bool isPropagationStopped() const { return stopped_; }

  private:
    bool stopped_ = false;
};

}  // namespace diceboard::platform::uikit
