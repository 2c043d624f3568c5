// The bottom bar's task, sign-in and target buttons on the main screen: each opens its
// window, and each red dot turns on and off by its rule as the records change.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <stdexcept>
#include <string>

#include "MainWorld.h"
#include "windows/features/UISevenDaySign.h"
#include "windows/features/UISevenDaytarget.h"
#include "windows/features/UITask.h"
#include "windows/main/MainBottomComponent.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;

class FeatureButtonsTest : public MainWorld {
  protected:
    // The bar is reached through the open main window, so it can be used only after Open() has
    // run; before that there is no `main` to follow.
    Main::FUIBottomNode& Bar() const { return *main->bottomCom->owner; }
    // Server() comes before OpenMain() so that the request sent while the main screen opens is
    // caught. The match is exact: one more or one fewer message fails it. An ASSERT in a helper
    // returns from the helper alone, so the calling test still runs on after a failure here.
    void Open() {
        Server();
        OpenMain();
        ASSERT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    }
    // A kind with no registered item, or an item with no node, counts as dark. A false result
    // therefore does not prove that the dot exists, which is why each dot test also has a step
    // that expects true.
    static bool Lit(RedType kind) {
        auto item = RedPointManager::Instance().GetRedItem(kind);
        return item != nullptr && item->redNode != nullptr && item->redNode->visible();
    }
    // The list sent holds this one row only, so no other task can light the dot. `claimed` goes
    // into the record as a number: 0 is open, 1 is taken.
    static void Daily(int id, int num, int claimed) {
        Send<TASK_SC_DAILY_PROTO>([&](TASK_SC_DAILY_PROTO& m) {
            TASK_SC_DAILY_LIST row;
            row.set_task_id(id);
            row.set_num(num);
            row.set_is_reward(claimed);
            m.set_list({row});
        });
        // The badge is recounted with the activity points that follow a task change.
        Send<TASK_SC_ACTIVE_PROTO>([](TASK_SC_ACTIVE_PROTO&) {});
    }
    static void Sign(int signIn, int today) {
        Send<ACTIVITY_SC_SIGN_PROTO>([&](ACTIVITY_SC_SIGN_PROTO& m) {
            m.set_sign_in(signIn);
            m.set_today_sign(today);
        });
    }
    // The record covers day one alone, with one login in total; the three numbers are the claimed
    // flags of that day's three tasks, 0 for unclaimed.
    static void Aim(std::array<int, 3> dayOne) {
        Send<ACTIVITY_SC_AIM_PROTO>([&](ACTIVITY_SC_AIM_PROTO& m) {
            m.set_total_login(1);
            ACTIVITY_SC_AIM_LIST row;
            row.set_id(1);
            row.set_reward_1(dayOne[0]);
            row.set_reward_2(dayOne[1]);
            row.set_reward_3(dayOne[2]);
            m.set_list({row});
        });
    }
    // Type 1 marks a daily task. The result refers to the row inside the table, so the loop must
    // bind by reference: returning a loop copy would leave the caller with a dangling reference. A
    // missing row throws, so the test stops at its cause.
    static const TaskDB& FirstDailyTask() {
        for (const auto& row : DBManager::Instance().GetTaskDB()) {
            if (row.type() == 1) {
                return row;
            }
        }
        throw std::runtime_error("the sample tables have no daily task");
    }
};

TEST_F(FeatureButtonsTest, EachButtonOpensItsWindowModalAndCentred) {
    Open();
    const std::pair<std::shared_ptr<platform::uikit::UIButton>, const char*> cases[] = {
        {Bar().taskBtn->self, "Task"},
        {Bar().signBtn->self, "SevenDaySign"},
        {Bar().aimBtn->self, "SevenDaytarget"},
    };
    for (const auto& [button, name] : cases) {
        ASSERT_TRUE(Click(button)) << name;
        auto window = PanelManager::Instance().GetFUI(name);
        ASSERT_NE(window, nullptr) << name;
        EXPECT_EQ(window->panelType, 3) << name;
        EXPECT_EQ(window->layer, LayerEnum::Panel) << name;
        // Each window is taken away before the next button is tapped, so an earlier one cannot
        // cover the bar.
        PanelManager::Instance().Remove(std::string(name));
    }
}

TEST_F(FeatureButtonsTest, TheTaskDotShowsWhileAFinishedDailyTaskIsUnclaimed) {
    Open();
    const TaskDB& task = FirstDailyTask();
    // With a task that needs 3, the steps send 2 of 3, then 3 of 3, then 3 of 3 claimed: dark,
    // lit, dark. The first and second differ by one, which pins the limit at "reached", not
    // "passed".
    Daily(task.id(), task.num() - 1, 0);
    EXPECT_FALSE(Lit(RedType::Task));
    Daily(task.id(), task.num(), 0);
    EXPECT_TRUE(Lit(RedType::Task));
    Daily(task.id(), task.num(), 1);
    EXPECT_FALSE(Lit(RedType::Task));
}

TEST_F(FeatureButtonsTest, TheSignDotShowsWhileTodaysRewardIsOpen) {
    Open();
    Sign(2, 0);
    EXPECT_TRUE(Lit(RedType::Sign));
    Sign(2, 1);
    EXPECT_FALSE(Lit(RedType::Sign));
    Sign(7, 0);  // the last day has nothing further to sign for
    EXPECT_FALSE(Lit(RedType::Sign));
}

TEST_F(FeatureButtonsTest, TheTargetDotShowsWhileAReachedTaskOfAnOpenDayIsUnclaimed) {
    Open();
    // One sign-in is recorded first, because the day-one task measures its progress against it: 1
    // of 1 is reached, so only the claimed flag decides the dot below.
    Send<ACTIVITY_SC_DATA_PROTO>([](ACTIVITY_SC_DATA_PROTO& m) { m.set_sign_in(1); });
    // Day one of the sample targets starts with a sign-in task of one day.
    Aim({0, 0, 0});
    EXPECT_TRUE(Lit(RedType::Aim));
    Aim({1, 0, 0});
    EXPECT_FALSE(Lit(RedType::Aim));
}

}  // namespace
}  // namespace diceboard::gametest
