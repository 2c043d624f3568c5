#include "game/activity/TaskData.h"

#include <utility>

#include "shell/EventManager.h"

namespace diceboard {

void TaskData::SetTaskList(const TASK_SC_DAILY_PROTO& message) {
    for (const auto& row : message.list()) {
        taskDice.insert_or_assign(row.task_id(), row);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnTaskList);
}

void TaskData::SetAchieveList(const TASK_SC_ACHIEVE_PROTO& message) {
    achieveDice.clear();
    for (const auto& row : message.list()) {
        achieveDice.insert_or_assign(row.task_id(), row);
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnAchieveList);
}

void TaskData::SetActive(std::shared_ptr<TASK_SC_ACTIVE_PROTO> message) {
    std::function<void()> call = ActiveCall;
    ActiveData = std::move(message);
    if (call) {
        call();
    }
    ActiveCall = nullptr;
    EventManager::Instance().TriggerEvent(EventEnum::OnTaskActive);
}

int TaskData::GetNum(int taskId) const {
    if (auto it = taskDice.find(taskId); it != taskDice.end()) {
        return it->second.num();
    }
    if (auto it = achieveDice.find(taskId); it != achieveDice.end()) {
        return it->second.num();
    }
    return 0;
}

int TaskData::GetState(int taskId) const {
    if (auto it = taskDice.find(taskId); it != taskDice.end()) {
        return it->second.is_reward();
    }
    if (auto it = achieveDice.find(taskId); it != achieveDice.end()) {
        return it->second.is_reward();
    }
    return 0;
}

bool TaskData::IsAchieveExist(int taskId) const {
    return achieveDice.contains(taskId);
}

}  // namespace diceboard
