/*
 * Binds the contact window's close button, when the layout supplies one, to a handler that takes
 * the window off the screen.
 */
#include "windows/main/UIContactView.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

void UIContactView::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIContactView::Awake(std::move(go));
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(Click::Of<&UIContactView::OnClose>(this));
    }
}

void UIContactView::OnClose() {
    RemoveSelf();
}

}  // namespace diceboard
