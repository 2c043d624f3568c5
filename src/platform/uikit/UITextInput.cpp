/*
 * Connects an editable field to the runtime's single focus and turns simulated typing and
 * submitting into events. Focus is not stored here but asked of UIRuntime, so leaving the stage or
 * being disposed has to give it up there.
 */
#include "platform/uikit/UITextInput.h"

#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit {

bool UITextInput::focused() const {
    return UIRuntime::Get().focus().get() == this;
}

void UITextInput::RequestFocus() {
    if (isDisposed() || !editable) {
        return;
    }
    UIRuntime::Get().SetFocus(std::static_pointer_cast<UITextInput>(shared_from_this()));
}

void UITextInput::SimulateTyping(std::string text) {
    if (isDisposed() || !editable) {
        return;
    }
    RequestFocus();
    // Cut before the comparison below, so typing into a full field raises nothing: with maxLength
    // 3 and text "abc", "abcd" becomes "abc" and the method returns, though focus was still
    // requested.
    if (maxLength > 0 && static_cast<int>(text.size()) > maxLength) {
        text.resize(static_cast<size_t>(maxLength));
    }
    if (text == this->text()) {
        return;
    }
    set_text(std::move(text));
    DispatchEvent("onChanged");
}

void UITextInput::SimulateSubmit() {
    if (!isDisposed()) {
        DispatchEvent("onSubmit");
    }
}

EventListener* UITextInput::FindListener(std::string_view type) {
    for (EventListener* l : {&onFocusIn, &onFocusOut, &onSubmit}) {
        if (l->type() == type) {
            return l;
        }
    }
    return UITextField::FindListener(type);
}

void UITextInput::HandleRemovedFromStage() {
    if (focused()) {
        UIRuntime::Get().SetFocus(nullptr);
    }
    UITextField::HandleRemovedFromStage();
}

void UITextInput::Dispose() {
    if (isDisposed()) {
        return;
    }
    UITextField::Dispose();
    // SetFocus sends no onFocusOut to a disposed input, so focus given up at this point is cleared
    // silently.
    if (focused()) {
        UIRuntime::Get().SetFocus(nullptr);
    }
    onFocusIn.Clear();
    onFocusOut.Clear();
    onSubmit.Clear();
}

}  // namespace diceboard::platform::uikit
