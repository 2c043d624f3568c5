/*
 * Shows how many ad-free tickets are left and hands the player's choice back to the caller. Show
 * stores the ad id and both actions; each button then runs its own action and closes the window.
 */
#include "windows/features/UIFreeADBox.h"

#include "game/activity/ActivityManager.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"
#include "shell/TextFormat.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

namespace {

using Click = platform::uikit::EventListener::Callback0;

}  // namespace

void UIFreeADBox::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIADFreeUseCom::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    useBtn->self->onClick.Add(Click::Of<&UIFreeADBox::OnClickUse>(this));
    noBtn->self->onClick.Add(Click::Of<&UIFreeADBox::OnClickNo>(this));
    const auto& data = ActivityManager::Instance().Data;
    const auto record = data ? data->freeAD : nullptr;
    // Without a ticket record the count reads 0.
    numText->set_text(FormatText("{0}", {record ? record->ad_free_num() : 0}));
}

// Has to be called before a button is tapped, as an action left empty makes its button only close
// the window.
void UIFreeADBox::Show(int id, Action free, Action look) {
    adID = id;
    freeFunc = std::move(free);
    lookFunc = std::move(look);
}

void UIFreeADBox::OnClickUse() {
    auto keep = shared_from_this();
    if (freeFunc) {
        freeFunc(adID);
    }
    CloseWindow(keep);
}

void UIFreeADBox::OnClickNo() {
    // Keeps the window alive through the action and the closing.
    auto keep = shared_from_this();
    if (lookFunc) {
        lookFunc(adID);
    }
    CloseWindow(keep);
}

}  // namespace diceboard
