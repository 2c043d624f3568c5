#include "game/board/BuildData.h"

#include "shell/EventManager.h"

namespace diceboard {

void BuildData::SetBaseInfo(std::shared_ptr<BUILD_SC_PROTO> message) {
    BaseInfo = std::move(message);
    if (isTrigger) {
        isTrigger = false;
        EventManager::Instance().TriggerEvent(EventEnum::OnAddShield);
    }
}

void BuildData::SetUpResult(std::shared_ptr<BUILD_SC_UP_RESULT_PROTO> message) {
    buildUpData = std::move(message);
    // A level-up before the first building record has nothing to reset.
    if (BaseInfo != nullptr) {
        BaseInfo->set_remould(0);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnBuildUpRefersh);
}

}  // namespace diceboard
