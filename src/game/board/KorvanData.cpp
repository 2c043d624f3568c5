/*
 * Holds the client's copy of the board state, counts dice_time down and announces changes by
 * events. Setters that fire an event store first, so listeners find the new values. The timer is
 * given the plain address of the record, so StopCountdown must run before the record is released.
 */
#include "game/board/KorvanData.h"

#include "game/board/KorvanManager.h"
#include "platform/uikit/Timers.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/TextFormat.h"
#include "game/CommonHelper.h"
#include "windows/common/UITips.h"

namespace diceboard {

using Timers = platform::uikit::Timers;

std::shared_ptr<KorvanData> KorvanData::Create() {
    auto data = std::make_shared<KorvanData>();
    Timers::Instance().Add(1, 0, Timers::Callback::Of<&KorvanData::TimeCall>(data.get()));
    return data;
}

void KorvanData::TimeCall(const std::any& /*param*/) {
    if (diceInfo == nullptr || diceInfo->dice_time() <= 0) {
        return;
    }
    // From 2 the ticks give 1 and then 0, each with OnEnergy; the third tick returns early, until
    // a new stock message brings a positive time.
    diceInfo->set_dice_time(diceInfo->dice_time() - 1);
    EventManager::Instance().TriggerEvent(EventEnum::OnEnergy);
}

void KorvanData::StopCountdown() {
    Timers::Instance().Remove(Timers::Callback::Of<&KorvanData::TimeCall>(this));
}

void KorvanData::SetTurnNum(int turn) {
    if (map != nullptr) {
        map->set_map_turn_num(turn);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnTurnNum);
}

void KorvanData::SetDiceInfoData(std::shared_ptr<KORVAN_SC_DICEINFO_PROTO> message) {
    diceInfo = std::move(message);
    if (isShowDiceNum) {
        // Cleared at once, so one request gives one toast and later stock messages stay silent.
        isShowDiceNum = false;
        UITips::Instance()->ClickTips(FormatText(CommonHelper::GetTips(108), {diceInfo->dice_num()},
                                                 GameManager::NumberFormat()),
                                      1);
    }
    // A time of -5 becomes 1, so the next tick still brings it to 0 and fires OnEnergy.
    if (diceInfo->dice_time() < 0) {
        diceInfo->set_dice_time(1);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnEnergy);
}

void KorvanData::SetMAPData(std::shared_ptr<KORVAN_SC_MAP_PROTO> message) {
    // The server's cell skin is kept: it is the player's choice in the skin picker.
    map = std::move(message);
    // This writes the record's own lap count back to it; what it adds is OnTurnNum, sent even when
    // the redraw below is held back.
    SetTurnNum(map->map_turn_num());
    if (!KorvanManager::Instance().isExistChangeMapTips) {
        EventManager::Instance().TriggerEvent(EventEnum::OnKORVAN_MAP_UPDATA);
    }
}

void KorvanData::SetMapAward(std::shared_ptr<KORVAN_SC_MAP_REWARD_PROTO> message) {
    mapAwardData = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnMapAward);
}

}  // namespace diceboard
