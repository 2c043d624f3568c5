/*
 * Keeps a top bar in step with the player, shield and lap records. Create binds the view, draws
 * everything once and adds the event listeners; after that, events call the same drawing methods
 * again until Dispose takes the listeners away. UpdateTrunNum stores the goals it has drawn, and
 * the goal buttons later build their tips from those stored rows. The two redeem buttons share one
 * list request, so each sets its kind just before sending.
 */
#include "windows/main/MainTopComponent.h"

#include <fmt/format.h>

#include <type_traits>

#include "config/DBManager.h"
#include "game/activity/ActivityManager.h"
#include "game/board/BuildManager.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "platform/core/Delegate.h"
#include "platform/uikit/EventListener.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "windows/common/UITips.h"
#include "windows/main/MainLeftComponent.h"

namespace diceboard {

using platform::uikit::EventListener;
using Listener0 = platform::Delegate<void()>;
using Listener1 = platform::Delegate<void(int)>;
using Listener2 = platform::Delegate<void(int, int)>;

namespace {

// Skips a null button, so no handler is added for it.
void OnClick(const std::shared_ptr<platform::uikit::UIObject>& button,
             EventListener::Callback0 handler) {
    if (button) {
        button->onClick.Add(std::move(handler));
    }
}

}  // namespace

// The owner, the player record and the shield list must be set before the first drawing calls,
// which read them. The player record is fetched once here, and RefreshData keeps using that same
// pointer.
std::shared_ptr<MainTopComponent> MainTopComponent::Create(std::shared_ptr<Main::FUITopNode> view) {
    auto com = std::make_shared<MainTopComponent>();
    com->activeProto = std::make_shared<ORDER_CS_ACTIVE_INFO_PROTO>();
    com->orderProto = std::make_shared<ORDER_CS_LIST_PROTO>();
    com->owner = std::move(view);
    auto& top = *com->owner;
    CommonHelper::SafeTopY(top.self);
    com->data = PlayerManager::Instance().Data;
    com->dunList = {top.shield01, top.shield02, top.shield03};
    auto& money = *top.moneyNode;
    OnClick(money.redeemPPBtn->self,
            EventListener::Callback0::Of<&MainTopComponent::OnClickRedeemPP>(com.get()));
    OnClick(money.redeemAmzBtn->self,
            EventListener::Callback0::Of<&MainTopComponent::OnRedeemAmzBtn>(com.get()));
    OnClick(top.settingBtn->self,
            EventListener::Callback0::Of<&MainTopComponent::OnClickSetting>(com.get()));
    // Empties the gain texts so that no placeholder shows before the first gain.
    money.goldAniText->set_text("");
    money.diamAniText->set_text("");
    com->RefreshData();
    // The shown count is still 0 at this point, so this first drawing raises no shield tip.
    com->OnAddShield();
    com->Listen(true);
    OnClick(top.turnBar->redBtn01->self,
            EventListener::Callback0::Of<&MainTopComponent::OnClickRed01>(com.get()));
    OnClick(top.turnBar->redBtn02->self,
            EventListener::Callback0::Of<&MainTopComponent::OnClickRed02>(com.get()));
    com->UpdateTrunNum();
    com->OnTurnNum();
    return com;
}

// Adding and removing run through one list, so the two cannot drift apart: a listener added here
// is also removed by Dispose. The listeners are bound to this object's address, so Dispose has to
// run before the object goes away.
void MainTopComponent::Listen(bool add) {
    auto& bus = EventManager::Instance();
    // The type_identity_t wrapper keeps the event name out of type deduction, so the argument
    // types come from the listener alone and the name has to match them.
    auto each = [&]<class... Args>(std::type_identity_t<EventName<Args...>> name,
                                   platform::Delegate<void(Args...)> listener) {
        if (add) {
            bus.AddEventListener(name, listener);
        } else {
            bus.RemoveEventListener(name, listener);
        }
    };
    each(EventEnum::OnAddShield, Listener0::Of<&MainTopComponent::OnAddShield>(this));
    each(EventEnum::OnUpdatePlayer, Listener0::Of<&MainTopComponent::RefreshData>(this));
    each(EventEnum::OnBuildState, Listener0::Of<&MainTopComponent::RefreshData>(this));
    each(EventEnum::OnAddPP, Listener0::Of<&MainTopComponent::RefreshData>(this));
    each(EventEnum::OnAddAmz, Listener0::Of<&MainTopComponent::RefreshData>(this));
    each(EventEnum::OnAddMoneyTips, Listener2::Of<&MainTopComponent::OnAddMoneyTips>(this));
    each(EventEnum::OnShowGoldAni, Listener1::Of<&MainTopComponent::OnShowAddGold>(this));
    each(EventEnum::OnShowDiamAni, Listener1::Of<&MainTopComponent::OnShowAddDiam>(this));
    each(EventEnum::OnTurnTag, Listener0::Of<&MainTopComponent::UpdateTrunNum>(this));
    each(EventEnum::OnTurnNumText, Listener0::Of<&MainTopComponent::OnTurnNum>(this));
}

void MainTopComponent::Dispose() {
    Listen(false);
}

void MainTopComponent::RefreshData() {
    if (data == nullptr) {
        return;
    }
    auto& money = *owner->moneyNode;
    money.ppText->set_text(CommonHelper::MoneyNormal(data->PP, false));
    money.amzText->set_text(CommonHelper::MoneyNormal(data->AMZ, false));
}

// The tip is picked from the count shown before this event, and the new count is read afterwards.
// With 2 shown, tip 41 appears; with 3 shown, tip 40; with 0 there is none.
void MainTopComponent::OnAddShield() {
    if (shieldNum != 0) {
        UITips::Instance()->AddTipsData(shieldNum < 3 ? 41 : 40);
    }
    const auto& build = BuildManager::Instance().Data;
    shieldNum = build && build->BaseInfo ? build->BaseInfo->shield_num() : 0;
    for (int i = 0; i < static_cast<int>(dunList.size()); ++i) {
        if (dunList[i] && dunList[i]->ctrl) {
            // Page 0 stands for a shield that is held and page 1 for one that is not: a count of 2
            // gives the pages 0, 0 and 1.
            dunList[i]->ctrl->set_selectedIndex(i < shieldNum ? 0 : 1);
        }
    }
}

int MainTopComponent::Turn() {
    const auto& board = KorvanManager::Instance().Data;
    return board && board->map ? board->map->map_turn_num() : 0;
}

// Picks the first goal above the laps done and then the next row with a higher goal, which relies
// on the table being in ascending order. With goals 5, 10 and 20 and 5 laps done, the picks are 10
// and 20, because a goal already reached no longer counts. At 20 laps no goal is left and the bar
// is hidden.
void MainTopComponent::UpdateTrunNum() {
    const int turn = Turn();
    goal1.reset();
    goal2.reset();
    for (const GoalDB& row : DBManager::Instance().GetGoalDB()) {
        if (!goal1) {
            if (row.goal() > turn) {
                // The row is copied, so the goal buttons can use it after this loop has ended.
                goal1 = row;
            }
        } else if (row.goal() > goal1->goal()) {
            goal2 = row;
            break;
        }
    }
    auto& bar = *owner->turnBar;
    if (!goal1) {
        bar.self->set_visible(false);
        return;
    }
    bar.self->set_visible(true);
    bar.redBtn01->iconLoader->set_url(fmt::format("ui://Icon/{0}", goal1->prop()));
    bar.turnText01->set_text(std::to_string(goal1->goal()));
    if (goal2) {
        bar.redBtn02->iconLoader->set_url(fmt::format("ui://Icon/{0}", goal2->prop()));
        bar.turnText02->set_text(std::to_string(goal2->goal()));
    }
}

void MainTopComponent::OnTurnNum() {
    const auto& board = KorvanManager::Instance().Data;
    if (board && board->map) {
        owner->turnBar->turnNumText->set_text(std::to_string(board->map->map_turn_num()));
    }
}

void MainTopComponent::OnClickSetting() {
    PanelManager::Instance().ShowPanel<MainLeftComponent>(Main::FUIMainLeft::CreateGObject(),
                                                          LayerEnum::Panel, 3);
}

// The remaining laps are worked out at the click, not when the goal was drawn: a goal of 10 with 7
// laps done gives 3. An empty goal gives no tip.
void MainTopComponent::GoalTips(const std::optional<GoalDB>& goal) const {
    if (!goal) {
        return;
    }
    UITips::Instance()->AddTipsData(FormatText(CommonHelper::GetTips(73), {goal->goal() - Turn()}),
                                    1);
}

void MainTopComponent::OnClickRed01() {
    GoalTips(goal1);
}

void MainTopComponent::OnClickRed02() {
    GoalTips(goal2);
}

void MainTopComponent::OnShowAddGold(int n) {
    if (!GameManager::Instance().IsOpen()) {
        return;
    }
    if (owner->goldAni) {
        // Stopping first makes a second gain restart an animation that is still running.
        owner->goldAni->Stop();
        owner->goldAni->Play();
    }
    owner->moneyNode->goldAniText->set_text(fmt::format("+{0}", n));
}

void MainTopComponent::OnShowAddDiam(int n) {
    if (!GameManager::Instance().IsOpen()) {
        return;
    }
    if (owner->diamAni) {
        owner->diamAni->Stop();
        owner->diamAni->Play();
    }
    owner->moneyNode->diamAniText->set_text(fmt::format("+{0}", n));
}

void MainTopComponent::OnAddMoneyTips(int type, int value) {
    // Type 1 takes text 112 and every other type takes 113; a value of 30 is then shown as that
    // text followed by "+30".
    const std::string name = CommonHelper::GetTips(type == 1 ? 112 : 113);
    UITips::Instance()->AddTipsData(fmt::format("{0}+{1}", name, value), 1);
}

// Asks for the activity order's state if its status is 0 or above 7 and the activity clock is at
// least 1; otherwise it asks for the order list. Status 8 with clock 2 goes to the activity, while
// status 3, clock 0 or a missing record goes to the list.
void MainTopComponent::OnClickRedeemPP() {
    const auto& info = data ? data->OrderActiveInfo : nullptr;
    const auto& activity = ActivityManager::Instance().Data;
    const auto& base = activity ? activity->baseData : nullptr;
    if (info != nullptr && (info->status() == 0 || info->status() > 7) && base != nullptr &&
        base->clock() >= 1) {
        // Set before sending, so the flag is already in place when an answer is handled.
        PlayerManager::Instance().IsActivityBtn = true;
        CommonHelper::SendData(*activeProto);
        return;
    }
    orderProto->set_mold(1);
    CommonHelper::SendData(*orderProto);
}

// The request object is shared with OnClickRedeemPP, so the kind has to be set on each send or the
// last one used would go out again.
void MainTopComponent::OnRedeemAmzBtn() {
    orderProto->set_mold(2);
    CommonHelper::SendData(*orderProto);
}

}  // namespace diceboard
