/*
 * Receives the server's task messages from the event bus and passes them on by type. The daily,
 * achievement and activity-point lists go into the shared TaskData, which stores them and raises
 * the events that windows and red dots react to. A reward answer is only checked for an error
 * code, and a video reward opens a result panel. Init has to run before a list message arrives,
 * since it creates the TaskData that those handlers write to.
 */
#include "game/activity/TaskManager.h"

#include "game/MessageCast.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "ui/PanelManager.h"
#include "views/Common/FUIRedResult.h"
#include "windows/board/UIRedResult.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (TaskManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (TaskManager::Instance().*Handler)(std::move(message));
    });
}

}  // namespace

void TaskManager::Init() {
    // Created ahead of the registrations because the list handlers use Data without a null test.
    // Another Init starts with empty task records.
    Data = std::make_shared<TaskData>();
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<TASK_SC_DAILY_PROTO>(Listener<&TaskManager::TaskList>());
    bus.AddProtoListener<TASK_SC_ACHIEVE_PROTO>(Listener<&TaskManager::AchieveList>());
    bus.AddProtoListener<TASK_SC_GET_REWARD_PROTO>(Listener<&TaskManager::GetCallback>());
    bus.AddProtoListener<TASK_SC_ACTIVE_PROTO>(Listener<&TaskManager::ActiveList>());
    bus.AddProtoListener<TASK_SC_VIDEO_REWARD_PROTO>(Listener<&TaskManager::VideoReward>());
}

void TaskManager::TaskList(std::shared_ptr<sproto::SprotoRecord> message) {
    // A row with negative progress makes SetTaskList refuse the message before it changes a stored
    // row.
    Data->SetTaskList(*MessageAs<TASK_SC_DAILY_PROTO>(message));
}

void TaskManager::AchieveList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetAchieveList(*MessageAs<TASK_SC_ACHIEVE_PROTO>(message));
}

void TaskManager::GetCallback(std::shared_ptr<sproto::SprotoRecord> message) {
    auto answer = MessageAs<TASK_SC_GET_REWARD_PROTO>(message);
    if (answer->errCode() != 0) {
        Logger::E("task getcallback error code {0}", answer->errCode());
    }
}

void TaskManager::ActiveList(std::shared_ptr<sproto::SprotoRecord> message) {
    // The record itself is shared with TaskData and stays alive there, whereas the two list
    // handlers above only lend theirs for the call.
    Data->SetActive(MessageAs<TASK_SC_ACTIVE_PROTO>(message));
}

void TaskManager::VideoReward(std::shared_ptr<sproto::SprotoRecord> message) {
    auto reward = MessageAs<TASK_SC_VIDEO_REWARD_PROTO>(message);
    // The panel has to exist first, as the reward is handed to the instance that ShowPanel
    // returns.
    PanelManager::Instance()
        .ShowPanel<UIRedResult>(Common::FUIRedResult::CreateGObject(), LayerEnum::Tips, 2)
        ->SetTaskVideo(reward);
}

}  // namespace diceboard
