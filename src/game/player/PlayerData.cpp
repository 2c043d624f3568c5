/*
 * Mirrors the player's server-side values and announces changes on the event bus. The setters
 * assign their fields before they trigger events, so a listener reading the record sees the new
 * state. The money and puzzle setters do extra work around the store: a payout check against the
 * old balances, and a sort of the rows.
 */
#include "game/player/PlayerData.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "sdk/VostrelSDKUtils.h"
#include "shell/EventManager.h"

namespace diceboard {

namespace {

int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace

void PlayerData::SetPlayerData(const PLAYERINFO_SC_PROTO& message) {
    player_id = message.player_id();
    name = message.name();
    gender = message.gender();
    head = message.head();
    EventManager::Instance().TriggerEvent(EventEnum::OnUpdatePlayer);
}

// Without a loaded board and map, or while IsFreePP holds, no payout is reported. Otherwise a rise
// in one balance is enough: PP going from 500 to 700 counts, from 500 to 200 or from 0 to 700 does
// not.
bool PlayerData::RewardArrived(const PLAYERINFO_SC_MONEY_PROTO& message) const {
    const auto& board = KorvanManager::Instance().Data;
    if (board == nullptr || board->map == nullptr || MapManager::Instance().IsFreePP()) {
        return false;
    }
    // Only a rise is a reward paid out; a balance spent on an order is not. A held 0 is
    // the empty record before the first balances, not a balance.
    return (PP != 0 && message.pp() > PP) || (AMZ != 0 && message.amz() > AMZ);
}

void PlayerData::SetMoneyData(const PLAYERINFO_SC_MONEY_PROTO& message) {
    // Has to come before the assignments below, because RewardArrived compares the message with
    // the balances still held.
    if (RewardArrived(message)) {
        VostrelSDKUtils::getInstance().stuffRewardPageRewardSuccess();
    }
    gold = std::max(message.gold(), 0);
    diamond = std::max(message.diamond(), 0);
    PP = message.pp();
    AMZ = message.amz();
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnUpdateGold);
    bus.TriggerEvent(EventEnum::OnUpdateDiam);
    bus.TriggerEvent(EventEnum::OnAddPP);
    bus.TriggerEvent(EventEnum::OnAddAmz);
}

void PlayerData::SetGold(int _gold, int addGold) {
    gold = std::max(_gold, 0);
    // -1 means store silently, while 0 still redraws the balance but shows no gain tip.
    if (addGold == -1) {
        return;
    }
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnUpdateGold);
    if (addGold > 0) {
        bus.TriggerEvent(EventEnum::OnAddMoneyTips, 1, addGold);
    }
}

void PlayerData::SetDiamond(int _diamond, int add_diamond) {
    diamond = std::max(_diamond, 0);
    if (add_diamond == -1) {
        return;
    }
    auto& bus = EventManager::Instance();
    bus.TriggerEvent(EventEnum::OnUpdateDiam);
    if (add_diamond > 0) {
        bus.TriggerEvent(EventEnum::OnAddMoneyTips, 2, add_diamond);
    }
}

void PlayerData::SetOrderListData(std::shared_ptr<ORDER_SC_LIST_PROTO> message) {
    OrderList = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnOrderList);
}

void PlayerData::SetOrderActiveData(std::shared_ptr<ORDER_SC_ACTIVE_PROTO> message) {
    OrderActive = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnOrderActive);
}

void PlayerData::SetPuzzlesData(std::shared_ptr<ORDER_SC_PUZZLE_PROTO> message) {
    PuzzlesData = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnPuzzles);
}

void PlayerData::SetPreviewAward(std::shared_ptr<ACTIVE_SC_EXPECT_MONEY_PROTO> message) {
    preViewData = std::move(message);
    // Changes the message object itself, so other holders of the same pointer see the raised value
    // too.
    if (preViewData != nullptr && preViewData->add() < 0) {
        preViewData->set_add(0);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnPreviewAward);
}

void PlayerData::SetPuzzlesTask(std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> message) {
    PuzzleTask = std::move(message);
    if (PuzzleTask != nullptr && PuzzleTask->HasList()) {
        std::vector<ACTIVE_SC_PUZZLE_VIDEO_LIST> rows = PuzzleTask->list();
        // The rows are sorted in a copy and written back with set_list. Rows that compare equal
        // keep the order they were sent in.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const auto& x, const auto& y) { return PuzzlesSort(x, y) < 0; });
        PuzzleTask->set_list(std::move(rows));
    }
    EventManager::Instance().TriggerEvent(EventEnum::PuzzlesTask);
}

int PlayerData::PuzzlesSort(const ACTIVE_SC_PUZZLE_VIDEO_LIST& x,
                            const ACTIVE_SC_PUZZLE_VIDEO_LIST& y) {
    // The factor 2 lets puzzle_video outweigh id: id 5 with video 1 against id 3 with video 2
    // gives 1 - 2 = -1, so the first row leads. With equal videos the id decides.
    return Compare(x.id(), y.id()) + 2 * Compare(x.puzzle_video(), y.puzzle_video());
}

}  // namespace diceboard
