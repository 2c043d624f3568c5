/*
 * Shows the cash-ten target as an amount and, on closing, leads the player on to the order-step
 * window.
 */
#include "windows/cashout/UICashTenResult.h"

#include <string>

#include "game/ServerValue.h"
#include "game/player/PlayerManager.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

void UICashTenResult::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUICashTen03::Awake(std::move(go));
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(Click::Of<&UICashTenResult::OnClickClose>(this));
    }
    const auto& player = PlayerManager::Instance().Data;
    const int target = player && player->OrderActive ? player->OrderActive->active_money() : 0;
    if (cardCom && cardCom->moneyText) {
        cardCom->moneyText->set_text(CommonHelper::MoneyNormal(SaturatingMul(target, 100), false));
    }
}

void UICashTenResult::OnClickClose() {
    // Holds a reference to this window until the method ends, so that opening and removing panels
    // below cannot destroy it before RemoveSelf runs. The 3 is the cash-ten kind of the order-step
    // window.
    auto keep = shared_from_this();
    PlayerManager::Instance().OpenStepView(3);
    PanelManager::Instance().Remove(std::string("CashTen01"));
    RemoveSelf();
}

}  // namespace diceboard
