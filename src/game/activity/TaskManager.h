#pragma once

#include <memory>

#include "game/activity/TaskData.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The task feature: daily tasks, achievements and activity-point tasks as the server
// last sent them.
class TaskManager : public SingletonTemplate<TaskManager>, public I_Manager {
  public:
    TaskManager() = default;

    // Made anew by every Init().
    std::shared_ptr<TaskData> Data;

    // A new record, then the message listeners.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}

    // Message handlers.
    void TaskList(std::shared_ptr<sproto::SprotoRecord> message);
    void AchieveList(std::shared_ptr<sproto::SprotoRecord> message);
    void GetCallback(std::shared_ptr<sproto::SprotoRecord> message);
    void ActiveList(std::shared_ptr<sproto::SprotoRecord> message);
    void VideoReward(std::shared_ptr<sproto::SprotoRecord> message);
};

}  // namespace diceboard
