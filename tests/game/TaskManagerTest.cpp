// The task record as the server's task messages fill it: daily rows that accumulate,
// achievements that are replaced, the activity-point list with its one-shot callback, and
// the reward answer's error log.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ActivityWorld.h"

namespace diceboard::activitytest {
namespace {

using ::testing::ElementsAre;

TASK_SC_DAILY_LIST Daily(int id, int num, int isReward) {
    TASK_SC_DAILY_LIST row;
    row.set_task_id(id);
    row.set_num(num);
    row.set_is_reward(isReward);
    return row;
}

TASK_SC_ACHIEVE_LIST Achieve(int id, int num, int isReward) {
    TASK_SC_ACHIEVE_LIST row;
    row.set_task_id(id);
    row.set_num(num);
    row.set_is_reward(isReward);
    return row;
}

std::shared_ptr<TASK_SC_DAILY_PROTO> DailyMsg(std::vector<TASK_SC_DAILY_LIST> rows) {
    return Msg<TASK_SC_DAILY_PROTO>([&](auto& m) { m.set_list(std::move(rows)); });
}

std::shared_ptr<TASK_SC_ACHIEVE_PROTO> AchieveMsg(std::vector<TASK_SC_ACHIEVE_LIST> rows) {
    return Msg<TASK_SC_ACHIEVE_PROTO>([&](auto& m) { m.set_list(std::move(rows)); });
}

class TaskManagerTest : public ActivityWorld {
  protected:
    // The daily rows kept are those of the task table's ids.
    TaskManagerTest() {
        for (int id : {1, 2, 4}) {
            TaskDB row;
            row.set_id(id);
            row.set_type(1);
            row.set_num(10);
            taskRows.push_back(row);
        }
        LoadTables();
    }
    static TaskData& Data() { return *TaskManager::Instance().Data; }
};

TEST_F(TaskManagerTest, DailyRowsAccumulateAndALaterMessageUpdatesItsOwnIds) {
    Record(EventEnum::OnTaskList);
    Send(DailyMsg({Daily(1, 3, 0), Daily(2, 1, 0)}));
    Send(DailyMsg({Daily(2, 5, 1)}));

    EXPECT_EQ(Data().taskDice.size(), 2u);
    EXPECT_EQ(Data().GetNum(1), 3);  // from the first message
    EXPECT_EQ(Data().GetNum(2), 5);  // from the second
    EXPECT_EQ(Data().GetState(2), 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnTaskList", "OnTaskList"));
}

TEST_F(TaskManagerTest, TheAchievementsAreThoseOfTheLastMessage) {
    Record(EventEnum::OnAchieveList);
    Send(AchieveMsg({Achieve(7, 1, 0), Achieve(8, 2, 0)}));
    Send(AchieveMsg({Achieve(8, 4, 0), Achieve(8, 6, 1)}));

    EXPECT_FALSE(Data().IsAchieveExist(7));
    EXPECT_TRUE(Data().IsAchieveExist(8));
    // A later row of the same id replaces the earlier one.
    EXPECT_EQ(Data().GetNum(8), 6);
    EXPECT_EQ(Data().GetState(8), 1);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnAchieveList", "OnAchieveList"));
}

TEST_F(TaskManagerTest, AnIdInBothListsAnswersFromTheDailyRowAndAnUnknownIdFromNeither) {
    Send(DailyMsg({Daily(4, 2, 0)}));
    Send(AchieveMsg({Achieve(4, 9, 1), Achieve(5, 7, 1)}));

    EXPECT_EQ(Data().GetNum(4), 2);
    EXPECT_EQ(Data().GetState(4), 0);
    EXPECT_EQ(Data().GetNum(5), 7);
    EXPECT_EQ(Data().GetState(5), 1);
    EXPECT_EQ(Data().GetNum(99), 0);
    EXPECT_EQ(Data().GetState(99), 0);
    EXPECT_FALSE(Data().IsAchieveExist(99));
}

TEST_F(TaskManagerTest, TheActivityPointCallbackRunsOnceWithTheNewListStored) {
    std::vector<int> seen;  // the total points the record held when the callback ran
    Data().ActiveCall = [&] { seen.push_back(Data().ActiveData->active()); };
    Record(EventEnum::OnTaskActive);
    EventManager::Instance().AddEventListener(
        EventEnum::OnTaskActive,
        platform::Delegate<void()>::Lambda([&] { seen.push_back(-1); }));  // after the call

    Send(Msg<TASK_SC_ACTIVE_PROTO>([](auto& m) { m.set_active(40); }));
    auto second = Send(Msg<TASK_SC_ACTIVE_PROTO>([](auto& m) { m.set_active(60); }));

    EXPECT_THAT(seen, ElementsAre(40, -1, -1));
    EXPECT_EQ(Data().ActiveData, second);
    EXPECT_FALSE(Data().ActiveCall);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnTaskActive", "OnTaskActive"));
}

TEST_F(TaskManagerTest, ARefusedRewardIsOnlyLogged) {
    Send(DailyMsg({Daily(1, 3, 0)}));
    platform::LogCapture log;
    Send(Msg<TASK_SC_GET_REWARD_PROTO>([](auto& m) { m.set_errCode(17); }));
    Send(Msg<TASK_SC_GET_REWARD_PROTO>([](auto& m) { m.set_errCode(0); }));

    EXPECT_EQ(log.Count("task getcallback error code"), 1);
    EXPECT_TRUE(log.Contains("task getcallback error code 17"));
    EXPECT_EQ(Data().GetNum(1), 3);
}

TEST_F(TaskManagerTest, DailyRowsOfIdsOutsideTheTaskTableAreNotKept) {
    // Many messages of fresh ids each: the record holds the table's tasks, not the run's.
    for (int message = 0; message < 40; ++message) {
        std::vector<TASK_SC_DAILY_LIST> rows{Daily(1, message, 0)};
        for (int i = 0; i < 500; ++i) {
            rows.push_back(Daily(1000 + message * 500 + i, 1, 0));
        }
        Send(DailyMsg(std::move(rows)));
    }
    Send(DailyMsg({Daily(2, 4, 1)}));

    EXPECT_EQ(Data().taskDice.size(), 2u);
    EXPECT_EQ(Data().GetNum(1), 39);
    EXPECT_EQ(Data().GetNum(2), 4);
    EXPECT_EQ(Data().GetNum(1000), 0);
}

TEST_F(TaskManagerTest, ANegativeProgressRefusesTheWholeMessageAsADecodingErrorWould) {
    Send(DailyMsg({Daily(1, 3, 0)}));
    Send(AchieveMsg({Achieve(7, 2, 0)}));
    Record(EventEnum::OnTaskList);
    Record(EventEnum::OnAchieveList);
    platform::LogCapture log;

    Send(DailyMsg({Daily(2, 5, 0), Daily(1, -1, 0)}));
    Send(AchieveMsg({Achieve(8, 1, 0), Achieve(7, -5, 0)}));

    // Nothing of either message is stored and no event fires; each refusal is logged.
    EXPECT_EQ(Data().GetNum(1), 3);
    EXPECT_EQ(Data().GetNum(2), 0);
    EXPECT_TRUE(Data().IsAchieveExist(7));
    EXPECT_FALSE(Data().IsAchieveExist(8));
    EXPECT_EQ(Data().GetNum(7), 2);
    EXPECT_THAT(TakeEvents(), ::testing::IsEmpty());
    EXPECT_TRUE(log.Contains("TASK_SC_DAILY_PROTO.num -1 is outside"));
    EXPECT_TRUE(log.Contains("TASK_SC_ACHIEVE_PROTO.num -5 is outside"));

    // The largest progress is a progress.
    Send(DailyMsg({Daily(1, 2147483647, 1)}));
    EXPECT_EQ(Data().GetNum(1), 2147483647);
}

TEST_F(TaskManagerTest, ARestartBeginsWithAnEmptyRecord) {
    Send(DailyMsg({Daily(1, 3, 0)}));
    Send(AchieveMsg({Achieve(7, 1, 0)}));
    EventManager::Instance().Dispose();  // the game manager's teardown, then the next start
    TaskManager::Instance().Init();

    EXPECT_TRUE(Data().taskDice.empty());
    EXPECT_TRUE(Data().achieveDice.empty());
    EXPECT_EQ(Data().ActiveData, nullptr);
    Send(DailyMsg({Daily(2, 1, 0)}));
    EXPECT_EQ(Data().GetNum(2), 1);
}

}  // namespace
}  // namespace diceboard::activitytest
