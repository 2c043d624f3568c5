/*
 * Lets the player pick a phone style and start the redeem. Awake restores the saved style before
 * it listens for changes, so restoring does not write the setting again; later changes are saved
 * at once, and UIPhonePuzzles reads them when it sends the order. The redeem itself is left to the
 * opener's action.
 */
#include "windows/cashout/UIPhoneStyle.h"

#include <algorithm>

#include "game/activity/ActivityManager.h"
#include "game/player/PlayerManager.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"

namespace diceboard {

using platform::settings::StoredSettings;
using Click = platform::uikit::EventListener::Callback0;

void UIPhoneStyle::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUIPhoneStyle::Awake(std::move(go));
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(Click::Of<&UIPhoneStyle::OnClose>(this));
    }
    if (ctrl) {
        // Keeps an out-of-range setting from selecting a page that does not exist: with 4 pages, a
        // stored 7 becomes 3 and a stored -2 becomes 0.
        ctrl->set_selectedIndex(
            std::clamp(StoredSettings::Instance().GetInt(kStyleKey, 0), 0, ctrl->pageCount() - 1));
    }
    const auto& activity = ActivityManager::Instance().Data;
    const auto spin = activity ? activity->SpinData : nullptr;
    const int max = spin ? spin->max_puzzle() : 0;
    if (puzzlesBar && puzzlesBar->self) {
        puzzlesBar->self->set_max(max);
        puzzlesBar->self->set_value(spin ? spin->puzzle() : 0);
    }
    if (puzzleMax1) {
        puzzleMax1->set_text(FormatText(CommonHelper::GetTips(145), {max}));
    }
    if (redeemBtn && redeemBtn->self) {
        redeemBtn->self->onClick.Add(Click::Of<&UIPhoneStyle::OnClickRedeem>(this));
    }
    if (ctrl) {
        ctrl->onChanged.Add(Click::Of<&UIPhoneStyle::OnChangedCtrl>(this));
    }
}

void UIPhoneStyle::OnClose() {
    RemoveSelf();
}

void UIPhoneStyle::OnChangedCtrl() {
    if (ctrl) {
        StoredSettings::Instance().SetInt(kStyleKey, ctrl->selectedIndex());
    }
}

void UIPhoneStyle::OnClickRedeem() {
    // The action may close windows, so the window is held until the check below is done.
    auto keep = shared_from_this();
    if (redeemCall) {
        auto call = redeemCall;
        call();
    }
    const auto& player = PlayerManager::Instance().Data;
    const auto& order = player ? player->PuzzlesData : nullptr;
    // Checked after the action, so with too few pieces, or no order, the window stays open.
    if (order && order->puzzle() >= order->puzzle_ask()) {
        RemoveSelf();
    }
}

}  // namespace diceboard
