#include "game/activity/TaskData.h"

#include <limits>
#include <set>
#include <utility>

#include "config/DBManager.h"
#include "game/ServerValue.h"
#include "shell/EventManager.h"

namespace diceboard {

namespace {

// Progress is a count: a negative one is no progress the window can measure.
template <class Message>
void RequireProgress(const Message& message) {
    for (const auto& row : message.list()) {
        RequireRange(Message::kTypeName, "num", row.num(), 0, std::numeric_limits<int>::max());
    }
}

}  // namespace

void TaskData::SetTaskList(const TASK_SC_DAILY_PROTO& message) {
    RequireProgress(message);
    // Only the table's tasks are ever read, so the rows kept over the run are bounded
    // by the table, not by what the server has sent.
    std::set<int> known;
    for (const auto& task : DBManager::Instance().GetTaskDB()) {
        known.insert(task.id());
    }
    for (const auto& row : message.list()) {
        if (known.contains(row.task_id())) {
            taskDice.insert_or_assign(row.task_id(), row);
        }
    }
    EventManager::Instance().TriggerEvent(EventEnum::OnTaskList);
}

void TaskData::SetAchieveList(const TASK_SC_ACHIEVE_PROTO& message) {
    RequireProgress(message);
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
