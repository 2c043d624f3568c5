/*
 * Shows how far the PP balance is from the cash-ten target and starts the cash-out. Awake wires
 * the buttons, starts the clock timer and subscribes to two events: added PP redraws the whole
 * window through RefreshData, and new activity data redraws just the bubble through Refresh199Btn.
 * Texts and checks draw on the player and activity records, which this window reads but, apart
 * from the preview it stores, does not change. Dispose has to undo the timer and both
 * subscriptions.
 */
#include "windows/cashout/UICashTen.h"

#include "game/ServerValue.h"
#include "game/activity/ActivityManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIProgressBar.h"
#include "platform/uikit/UITextField.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUICashTen02.h"
#include "windows/board/NewUIMoneyEvent.h"
#include "windows/cashout/UICashTenAccount.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Timers;
using Click = EventListener::Callback0;
using Listener0 = platform::Delegate<void()>;

namespace {

std::shared_ptr<ACTIVITY_SC_DATA_PROTO> ActivityBase() {
    const auto& activity = ActivityManager::Instance().Data;
    return activity ? activity->baseData : nullptr;
}

// In whole units, while PP() is in cents, so one of them is converted wherever the two meet. Gives
// 0 while there is no order.
int Target() {
    const auto& player = PlayerManager::Instance().Data;
    return player && player->OrderActive ? player->OrderActive->active_money() : 0;
}

int PP() {
    const auto& player = PlayerManager::Instance().Data;
    return player ? player->PP : 0;
}

template <class View>
void OnClick(const std::shared_ptr<View>& button, Click handler) {
    if (button && button->self) {
        button->self->onClick.Add(std::move(handler));
    }
}

}  // namespace

void UICashTen::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    ENAddition::FUICashTen01::Awake(std::move(go));
    if (NodeGO == nullptr || viewCom == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    if (viewCom == nullptr) {
        return;
    }
    OnClick(viewCom->cashOutBtn, Click::Of<&UICashTen::OnClickCashOut>(this));
    OnClick(viewCom->fillBtn, Click::Of<&UICashTen::OnClickFill>(this));
    OnClick(viewCom->replaceBtn, Click::Of<&UICashTen::OnClickFill>(this));
    OnClick(viewCom->closeBtn, Click::Of<&UICashTen::OnClickClose>(this));
    if (viewCom->pp199Com && viewCom->pp199Com->pp199Btn) {
        OnClick(viewCom->pp199Com->pp199Btn, Click::Of<&UICashTen::OnClickPP199>(this));
    }
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&UICashTen::OnUptime>(this));
    // Fills the clock now; the timer's own first call comes later.
    OnUptime({});
    RefreshData();
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnActivityBase, Listener0::Of<&UICashTen::Refresh199Btn>(this));
    bus.AddEventListener(EventEnum::OnAddPP, Listener0::Of<&UICashTen::RefreshData>(this));
    Refresh199Btn();
}

// The timer and the event bus hold callbacks bound to this window. Each is removed with a callback
// equal to the one added in Awake, so a new subscription there needs its counterpart here.
void UICashTen::Dispose() {
    ENAddition::FUICashTen01::Dispose();
    Timers::Instance().Remove(Timers::Callback::Of<&UICashTen::OnUptime>(this));
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnActivityBase,
                            Listener0::Of<&UICashTen::Refresh199Btn>(this));
    bus.RemoveEventListener(EventEnum::OnAddPP, Listener0::Of<&UICashTen::RefreshData>(this));
}

// Takes the order anew from the player record on each call, since the record may have been
// replaced. Without one it logs and leaves the earlier texts standing.
void UICashTen::RefreshData() {
    const auto& player = PlayerManager::Instance().Data;
    data = player ? player->OrderActiveInfo : nullptr;
    if (data == nullptr) {
        Logger::E("data is null");
        return;
    }
    if (viewCom == nullptr) {
        return;
    }
    auto& com = *viewCom;
    const int pp = PP();
    const int target = Target();
    if (com.c199) {
        auto base = ActivityBase();
        // Both sides are compared as they come, with no factor of 100, unlike the target below:
        // active_money_clear is on the same scale as PP.
        com.c199->set_selectedIndex(base && pp >= base->active_money_clear() ? 1 : 0);
    }
    if (com.maxNum) {
        com.maxNum->set_text(CommonHelper::MoneyNormal(SaturatingMul(target, 100), false));
    }
    if (com.addrText) {
        com.addrText->set_text(data->address());
    }
    if (com.ctrl) {
        com.ctrl->set_selectedIndex(data->status() == 8 ? 0 : 1);
    }
    if (com.cashTenBar) {
        if (auto& bar = com.cashTenBar->self) {
            bar->set_max(target);
            // Integer division drops the cents, in step with the test in OnClickCashOut: with a
            // target of 20, a balance of 1999 stands at 19 and is still short, and 2000 fills the
            // bar.
            bar->set_value(pp / 100);
        }
        if (com.cashTenBar->titleText) {
            com.cashTenBar->titleText->set_text(CommonHelper::MoneyNormal(pp, false) + "/" +
                                                CommonHelper::MoneyNormal(SaturatingMul(target, 100), false));
        }
    }
}

// Only reads the activity's clock and does not lower it. At zero or below the last text stays, and
// page 3 of the controller keeps its text too.
void UICashTen::OnUptime(const std::any& /*param*/) {
    auto base = ActivityBase();
    if (base == nullptr || base->clock() <= 0 || viewCom == nullptr || viewCom->timeText == nullptr) {
        return;
    }
    if (viewCom->ctrl && viewCom->ctrl->selectedIndex() == 3) {
        return;
    }
    viewCom->timeText->set_text(CommonHelper::Int2Time(base->clock(), "hms", "Completed"));
}

// Once order_active is 1 the button changes page, stops taking touches and its animation halts;
// for other values the animation plays in an endless loop.
void UICashTen::Refresh199Btn() {
    auto base = ActivityBase();
    if (base == nullptr || viewCom == nullptr || viewCom->pp199Com == nullptr) {
        return;
    }
    auto& bubble = *viewCom->pp199Com;
    if (bubble.pp199Btn && bubble.pp199Btn->ctrl) {
        bubble.pp199Btn->ctrl->set_selectedIndex(base->order_active() == 1 ? 1 : 0);
    }
    if (base->order_active() == 1) {
        if (bubble.pp199Btn && bubble.pp199Btn->self) {
            bubble.pp199Btn->self->set_touchable(false);
        }
        if (bubble.t1) {
            bubble.t1->Stop();
        }
    } else if (bubble.t1) {
        bubble.t1->SetAutoPlay(true, -1, 0);
    }
}

void UICashTen::OnClickPP199() {
    auto card = NewUIMoneyEvent::Open();
    auto preview = std::make_shared<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    auto base = ActivityBase();
    preview->set_add(base ? base->order_active_money() : 0);
    // Stored on the player record before SetData runs on the card, and also when no card opened.
    PlayerManager::Instance().Data->preViewData = preview;
    if (card) {
        card->SetData(kBubbleVideo, nullptr, {});
    }
}

// An order without an account leads to the account form first, which can send the cash-out itself.
// Otherwise balance and target are read afresh, not taken from the last redraw, and a short
// balance gives tip 151.
void UICashTen::OnClickCashOut() {
    if (data == nullptr || data->address().empty()) {
        OnClickFill();
        return;
    }
    if (PP() / 100 >= Target()) {
        CommonHelper::SendData(ORDER_CS_ACTIVE_OUT_PROTO{});
    } else {
        UITips::Instance()->ClickTips(151);
    }
}

void UICashTen::OnClickFill() {
    PanelManager::Instance().ShowPanel<UICashTenAccount>(ENAddition::FUICashTen02::CreateGObject(),
                                                         LayerEnum::Panel, 3);
}

void UICashTen::OnClickClose() {
    RemoveSelf();
}

}  // namespace diceboard
