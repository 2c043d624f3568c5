#pragma once

#include <string>

#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit {

// An editable text field. Setting `text` from code raises nothing; what the user types
// (SimulateTyping) raises onChanged, the return key (SimulateSubmit) onSubmit.
class UITextInput : public UITextField {
  public:
    UITextInput() : UITextField(ObjectKind::TextInput) {}

    std::string promptText;
    int maxLength = 0;  // 0: no limit
    bool editable = true;

    bool focused() const;
    // Takes the keyboard focus: the input that had it gets onFocusOut, this one onFocusIn.
    void RequestFocus();

    // What a user's typing does: focus, then the new text (cut to maxLength) and onChanged.
    void SimulateTyping(std::string text);
    void SimulateSubmit();

    EventListener onFocusIn{"onFocusIn"};
    EventListener onFocusOut{"onFocusOut"};
    EventListener onSubmit{"onSubmit"};

    EventListener* FindListener(std::string_view type) override;
    void Dispose() override;

  protected:
    void OnTapped() override { RequestFocus(); }
    void HandleRemovedFromStage() override;
};

}  // namespace diceboard::platform::uikit
