/*
 * Takes the account for the cash-ten order and passes it to the server. Awake shows the target and
 * prefills both inputs from the stored settings; OnClickConfirm checks the inputs, stores the
 * account, sends the requests and closes the window. A failed check leaves the window open with
 * nothing stored or sent.
 */
#include "windows/cashout/UICashTenAccount.h"

#include <string>

#include "game/ServerValue.h"
#include "game/player/PlayerManager.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UITextField.h"
#include "platform/uikit/UITextInput.h"
#include "game/CommonHelper.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::settings::StoredSettings;
using Click = platform::uikit::EventListener::Callback0;

namespace {

// The same key as in UICashStep, so an account confirmed in either window prefills the other;
// change both together.
constexpr std::string_view kAccountKey = "Address-s201";

}  // namespace

void UICashTenAccount::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUICashTen02::Awake(std::move(go));
    const auto& player = PlayerManager::Instance().Data;
    data = player ? player->OrderActiveInfo : nullptr;
    const int target = player && player->OrderActive ? player->OrderActive->active_money() : 0;
    if (cardCom && cardCom->moneyText) {
        cardCom->moneyText->set_text(CommonHelper::MoneyNormal(SaturatingMul(target, 100), false));
    }
    if (confirmBtn && confirmBtn->self) {
        confirmBtn->self->onClick.Add(Click::Of<&UICashTenAccount::OnClickConfirm>(this));
    }
    if (closeBtn && closeBtn->self) {
        closeBtn->self->onClick.Add(Click::Of<&UICashTenAccount::OnClose>(this));
    }
    const std::string account = StoredSettings::Instance().GetString(kAccountKey);
    for (const auto& input : {addrText01, addrText02}) {
        if (input) {
            input->set_text(account);
        }
    }
}

void UICashTenAccount::OnClose() {
    RemoveSelf();
}

void UICashTenAccount::OnClickConfirm() {
    const std::string first = addrText01 ? addrText01->text() : std::string();
    const std::string second = addrText02 ? addrText02->text() : std::string();
    if (first.empty() && second.empty()) {
        UITips::Instance()->ClickTips(136);
        return;
    }
    // Also catches one blank field, since the test above needs both to be blank.
    if (first != second) {
        UITips::Instance()->ClickTips(137);
        return;
    }
    StoredSettings::Instance().SetString(kAccountKey, first);
    ORDER_CS_ACTIVE_ADDRESS_PROTO address;
    address.set_address(second);
    CommonHelper::SendData(address);
    const auto& player = PlayerManager::Instance().Data;
    const int target = player && player->OrderActive ? player->OrderActive->active_money() : 0;
    // The address has already gone out, so the cash-out follows it. The balance is in cents and
    // the target in whole units: 1999 gives 19 and misses a target of 20, while 2000 meets it.
    if (player && player->PP / 100 >= target) {
        CommonHelper::SendData(ORDER_CS_ACTIVE_OUT_PROTO{});
    }
    RemoveSelf();
}

}  // namespace diceboard
