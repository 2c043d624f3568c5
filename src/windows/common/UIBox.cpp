/*
 * Asks the player to confirm something and reports the answer through stored actions. Instance
 * opens the box, Show or PropShow fills it, and the button handlers run the matching action before
 * they close the box. They close it through CloseWindow, so with two boxes open each one closes
 * itself.
 */
#include "windows/common/UIBox.h"

#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

std::shared_ptr<UIBox> UIBox::Instance() {
    return PanelManager::Instance().ShowPanel<UIBox>(Common::FUIBox::CreateGObject(),
                                                     LayerEnum::TopSlefDispose, 3);
}

void UIBox::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Common::FUIBox::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (box && box->confirmBtn && box->confirmBtn->self) {
        box->confirmBtn->self->onClick.Add(Click::Of<&UIBox::OnConfirm>(this));
    }
    if (box && box->cancelBtn && box->cancelBtn->self) {
        box->cancelBtn->self->onClick.Add(Click::Of<&UIBox::OnCancal>(this));
    }
}

void UIBox::Show(const std::string& text, Action confirm, Action cancel) {
    // Read before the move below, since a moved-from std::function is left in an unspecified
    // state.
    const bool withCancel = static_cast<bool>(cancel);
    confirmCall = std::move(confirm);
    cancelCall = std::move(cancel);
    if (box == nullptr) {
        return;
    }
    if (box->descText) {
        box->descText->set_text(text);
    }
    if (box->ctrl) {
        box->ctrl->set_selectedIndex(withCancel ? 1 : 0);
    }
}

void UIBox::Show(int tipId, Action confirm, Action cancel) {
    Show(CommonHelper::GetTips(tipId), std::move(confirm), std::move(cancel));
}

void UIBox::PropShow(const std::string& text, Action confirm, Action cancel, Condition condition) {
    // Only this way of showing sets the condition; Show leaves confirmCond alone.
    confirmCond = std::move(condition);
    if (maskNode && maskNode->NodeGO) {
        maskNode->NodeGO->set_visible(false);
    }
    Show(text, std::move(confirm), std::move(cancel));
    if (propAni) {
        propAni->Play();
    }
}

void UIBox::OnConfirm() {
    // The action may close windows or open boxes; keep this box alive through it.
    auto keep = shared_from_this();
    if (confirmCall) {
        confirmCall();
    }
    // Asked after the action, so it judges what the action has changed. Without a condition the
    // box closes.
    if (confirmCond && !confirmCond()) {
        return;
    }
    CloseWindow(keep);
}

void UIBox::OnCancal() {
    auto keep = shared_from_this();
    if (cancelCall) {
        cancelCall();
    }
    // Cancelling closes the box whatever confirmCond would say.
    CloseWindow(keep);
}

}  // namespace diceboard
