/*
 * Lets the player pick a watch colour once and keeps it in the stored settings. Confirming starts
 * a waiting animation, and its end hook stores the choice, tells the opener and locks the
 * controls. RefreshData derives the locked or open state from the stored value alone.
 */
#include "windows/features/UIWatchStyle.h"

#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"
#include "windows/common/CloseWindow.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

using Click = platform::uikit::EventListener::Callback0;
using platform::settings::StoredSettings;
using platform::uikit::Transition;

constexpr const char* kStyleKey = "WatchStyle";

}  // namespace

void UIWatchStyle::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIWatchStyle::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    closeBtn->self->onClick.Add(Click::Of<&UIWatchStyle::OnClickClose>(this));
    confirmBtn->self->onClick.Add(Click::Of<&UIWatchStyle::OnClickConfirm>(this));
    // A colour tap only shows that colour: the choice is stored when it is confirmed, so
    // closing without confirming leaves the watch unchosen.
    RefreshData();
}

void UIWatchStyle::Dispose() {
    // Clears the hook before the base lets go of its parts, so an animation still running cannot
    // call into a disposed window.
    loadCom->t0->SetHook("endFlag", {});
    ENAddition::FUIWatchStyle::Dispose();
}

void UIWatchStyle::RefreshData() {
    // -1 stands for no choice yet, as 0 is a valid colour index. A stored 2 shows page 2 and
    // disables the buttons.
    const int style = StoredSettings::Instance().GetInt(kStyleKey, -1);
    const bool unset = style == -1;
    confirmBtn->self->set_enabled(unset);
    for (const auto& button : {colorBtn01->self, colorBtn02->self, colorBtn03->self,
                               colorBtn04->self, sizeStyleBtn01->self, sizeStyleBtn02->self}) {
        button->set_touchable(unset);
    }
    ctrl->SetSelectedIndexSilently(unset ? 0 : style);
}

void UIWatchStyle::OnClickConfirm() {
    if (Size->selectedIndex() == 1) {
        UITips::Instance()->ClickTips(sizeStyleBtn02->tipText->text(), 1);
        return;
    }
    loadingCtrl->set_selectedIndex(1);
    // The wait shows and plays; its end completes the choice.
    loadCom->self->set_visible(true);
    loadCom->t0->SetHook("endFlag", Transition::Callback::Of<&UIWatchStyle::AniOverCalL>(this));
    loadCom->t0->Play();
}

void UIWatchStyle::AniOverCalL() {
    // Stored first: the opener's callback can already read the choice, and RefreshData below needs
    // it to lock the window.
    StoredSettings::Instance().SetInt(kStyleKey, ctrl->selectedIndex());
    if (loadCompleteCall) {
        loadCompleteCall();
    }
    loadingCtrl->set_selectedIndex(0);
    loadCom->self->set_visible(false);
    confirmBtn->self->set_enabled(false);
    RefreshData();
    UITips::Instance()->ClickTips(174);
}

void UIWatchStyle::OnClickClose() {
    CloseWindow(shared_from_this());
}

}  // namespace diceboard
