/*
 * Stores a string and a font name; derived text classes pass their own kind through the protected
 * constructor.
 */
#pragma once

#include <string>

#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

// Plain text.
class UITextField : public UIObject {
  public:
    UITextField() : UITextField(ObjectKind::TextField) {}

    const std::string& text() const { return text_; }
    // Virtual, so a subclass can react to new text.
    virtual void set_text(std::string text) { text_ = std::move(text); }

    std::string font;

  protected:
    explicit UITextField(ObjectKind kind) : UIObject(kind) {}

  private:
    std::string text_;
};

}  // namespace diceboard::platform::uikit
