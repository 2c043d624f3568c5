/*
 * Holds the turntable's latest result and cost, storing the new value before the event that makes
 * listeners read it again.
 */
#include "game/board/WheelData.h"

#include "shell/EventManager.h"

namespace diceboard {

void WheelData::SetResultData(std::shared_ptr<ACTIVE_SC_TURNTABLE_PROTO> message) {
    resultData = std::move(message);
    EventManager::Instance().TriggerEvent(EventEnum::OnWheelData);
}

void WheelData::SetCost(int _cost) {
    Cost = _cost;
    EventManager::Instance().TriggerEvent(EventEnum::OnLvCtrlUpdata);
}

}  // namespace diceboard
