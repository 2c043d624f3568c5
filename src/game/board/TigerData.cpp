/*
 * Keeps the slot machine's latest server values and tells listeners about a change. The setters
 * store first and trigger second, so a handler that reads the record during the event finds the
 * new value.
 */
#include "game/board/TigerData.h"

#include "shell/EventManager.h"

namespace diceboard {

void TigerData::SetJackpot(const std::shared_ptr<ACTIVE_SC_TIGER_JACKPOT_PROTO>& message) {
    JackpotData = message->jackpot();
    EventManager::Instance().TriggerEvent(EventEnum::OnJackpot);
}

void TigerData::SetHistroyMaxData(std::shared_ptr<ACTIVE_SC_TIGER_MAX_PROTO> message) {
    historyMaxData = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnHistoryMaxData);
}

void TigerData::SetResultData(std::shared_ptr<ACTIVE_SC_TIGER_PROTO> message) {
    resultData = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnTigerDataBack);
}

// Fires even when the cost is unchanged.
void TigerData::SetCost(int _cost) {
    Cost = _cost;
    EventManager::Instance().TriggerEvent(EventEnum::OnLvCtrlUpdata);
}

}  // namespace diceboard
