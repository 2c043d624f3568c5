#pragma once

#include <functional>
#include <map>
#include <memory>

#include "messages/TASK.h"

namespace diceboard {

// The latest task progress from the server: daily rows, achievement rows and the
// activity-point task list. The task window and the task red dot read it by task id.
class TaskData {
  public:
    // Daily rows by task_id; they accumulate over the run, the task table's ids only.
    std::map<int, TASK_SC_DAILY_LIST> taskDice;
    // Achievement rows by task_id; always those of the last achievement message.
    std::map<int, TASK_SC_ACHIEVE_LIST> achieveDice;
    // The activity-point task list and the player's total points; nothing before the first.
    std::shared_ptr<TASK_SC_ACTIVE_PROTO> ActiveData;
    // Run once by the next activity-point message, then cleared.
    std::function<void()> ActiveCall;

    // Adds or replaces the listed rows of the table's tasks (the others stay), then
    // OnTaskList. A row with a negative progress refuses the message (DecodeError).
    void SetTaskList(const TASK_SC_DAILY_PROTO& message);
    // Replaces the whole achievement map with the listed rows, then OnAchieveList; a
    // negative progress refuses the message as above.
    void SetAchieveList(const TASK_SC_ACHIEVE_PROTO& message);
    // Stores the message, runs the callback waiting for it, then OnTaskActive.
    void SetActive(std::shared_ptr<TASK_SC_ACTIVE_PROTO> message);

    // Progress and reward state of a task: the daily row first, then the achievement
    // row, else 0.
    int GetNum(int taskId) const;
    int GetState(int taskId) const;
    bool IsAchieveExist(int taskId) const;
};

}  // namespace diceboard
