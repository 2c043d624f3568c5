// The start-up pop-ups: the queue built on entering the main screen opens its windows one
// after another as each closes (clock-in, piggy bank, then the cash-out order asked of
// the server), the piggy bank only once when another opener has put it up on the same
// close, nothing in review mode, and closes of toasts and boxes never move it on.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "GuideWorld.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class StartupQueueTest : public GuideWorld {
  protected:
    StartupQueueTest() {
        Server();
        OpenMain();
        EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    }
    ~StartupQueueTest() override { OpenManager::Instance().dataDict.clear(); }

    static ADBannerManager& Queue() { return ADBannerManager::Instance(); }
    // The features open by key, as the feature unlock has gathered them.
    static void Features(std::map<int, bool> open) { OpenManager::Instance().dataDict = open; }
    // The activity records of a first login: clock-in (clocked in today or not), piggy
    // bank, and the cash-out activity's seconds left.
    static void Records(bool clockedIn, bool piggy, int cashSeconds) {
        auto& data = *ActivityManager::Instance().Data;
        data.clockData = std::make_shared<ACTIVITY_SC_CLOCK_PROTO>();
        data.clockData->set_today_clock(clockedIn ? 1 : 0);
        data.PiggybankData = piggy ? std::make_shared<ACTIVITY_SC_PIGGY_PROTO>() : nullptr;
        data.baseData = std::make_shared<ACTIVITY_SC_DATA_PROTO>();
        data.baseData->set_clock(cashSeconds);
    }
    static bool IsOpen(const char* name) { return PanelManager::Instance().GetFUI(name) != nullptr; }
    // Windows of that name on the Panel layer, recorded or not.
    static int OnPanelLayer(const std::string& name) {
        int count = 0;
        for (const auto& child : LayerManager::Instance().GetLayer(LayerEnum::Panel)->children()) {
            if (child->resourceName() == name && !child->isDisposed()) {
                ++count;
            }
        }
        return count;
    }
};

TEST_F(StartupQueueTest, AfterAFirstLoginTheWindowsOpenOneAfterAnotherAsEachCloses) {
    PlayerManager::Instance().isFirst = true;
    Records(false, true, 600);
    Features({{13, true}, {15, true}, {14, true}});
    Queue().SetAutoView();
    EXPECT_THAT(Queue().autoList, ElementsAre("ClockIn2", "Piggybank", "CashStep"));

    auto clockIn = PanelManager::Instance().GetFUI("ClockIn2");
    ASSERT_NE(clockIn, nullptr);
    EXPECT_EQ(clockIn->layer, LayerEnum::Panel);
    EXPECT_EQ(clockIn->panelType, 3);
    EXPECT_FALSE(IsOpen("Piggybank"));

    Close("ClockIn2");
    ASSERT_TRUE(IsOpen("Piggybank"));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Piggybank")->panelType, 3);
    EXPECT_THAT(SentIds(), IsEmpty());

    Close("Piggybank");
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    EXPECT_EQ(OnPanelLayer("Piggybank"), 0);

    // The server's answer opens the order window; its close ends the queue.
    OpenWindow("ENAddition", "CashStep", 3);
    Close("CashStep");
    EXPECT_THAT(Queue().autoList, IsEmpty());
    OpenWindow("ENAddition", "ClockIn2", 3);
    Close("ClockIn2");
    EXPECT_EQ(OnPanelLayer("Piggybank"), 0);
    EXPECT_THAT(SentIds(), IsEmpty());
}

TEST_F(StartupQueueTest, ThePiggyBankOpensOnceWhenItsDepositPopUpPutItUpOnTheSameClose) {
    PlayerManager::Instance().isFirst = true;
    Records(false, true, 0);  // no cash-out time: the queue is clock-in and piggy bank
    Features({{13, true}, {15, true}, {14, true}});
    Queue().SetAutoView();
    EXPECT_THAT(Queue().autoList, ElementsAre("ClockIn2", "Piggybank"));
    // The deposit's pop-up, listening to closes before the queue, opens the piggy bank
    // when the clock-in window closes.
    EventManager::Instance().Dispose();
    EventManager::Instance().AddEventListener(
        EventEnum::OnCloseView,
        platform::Delegate<void(std::string)>::Lambda([this](std::string name) {
            if (name == "ClockIn2" && !IsOpen("Piggybank")) {
                OpenWindow("ENAddition", "Piggybank", 3);
            }
        }));
    Queue().Init();
    Queue().autoList = {"ClockIn2", "Piggybank"};
    Queue().autoIdx = 1;

    Close("ClockIn2");
    EXPECT_EQ(OnPanelLayer("Piggybank"), 1);
    Close("Piggybank");
    EXPECT_EQ(OnPanelLayer("Piggybank"), 0);
    EXPECT_THAT(Queue().autoList, IsEmpty()) << "one close moves the queue by one";
}

TEST_F(StartupQueueTest, WhatTheQueueHoldsFollowsTheRecordsAndTheFeatures) {
    struct Case {
        const char* name;
        bool first;
        bool clockedIn;
        bool piggy;
        int cashSeconds;
        std::map<int, bool> features;
        int orderStatus;  // of the active order record; -1 for none
        std::vector<std::string> queue;
    };
    const Case cases[] = {
        {"clocked in already", true, true, true, 600, {{13, true}, {15, true}, {14, true}}, -1,
         {"Piggybank", "CashStep"}},
        {"clock-in feature closed", true, false, false, 600, {{13, false}, {14, true}}, -1,
         {"CashStep"}},
        {"an order past its steps", true, false, true, 600, {{13, true}, {15, true}, {14, true}},
         8, {"ClockIn2", "Piggybank", "CashTen01"}},
        {"another day, puzzles open", false, false, true, 600, {{12, true}, {14, true}}, 7,
         {"PhonePuzzles2", "CashStep"}},
        {"another day, nothing open", false, false, true, 600, {{12, false}, {14, false}}, -1,
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PlayerManager::Instance().isFirst = c.first;
        Records(c.clockedIn, c.piggy, c.cashSeconds);
        Features(c.features);
        auto& player = *PlayerManager::Instance().Data;
        player.OrderActiveInfo = nullptr;
        if (c.orderStatus >= 0) {
            player.OrderActiveInfo = std::make_shared<ORDER_SC_ACTIVE_INFO_PROTO>();
            player.OrderActiveInfo->set_status(c.orderStatus);
        }
        Queue().SetAutoView();
        EXPECT_EQ(Queue().autoList, c.queue);
        for (const char* name : {"ClockIn2", "Piggybank"}) {
            Close(name);
        }
        Queue().autoList.clear();
        Sent();
    }
}

TEST_F(StartupQueueTest, ReviewModeOpensAndSendsNothing) {
    GameManager::Instance().serverType = 1;
    PlayerManager::Instance().isFirst = true;
    Records(false, true, 600);
    OpenManager::Instance().isCMD = true;
    Queue().SetAutoView();
    EXPECT_THAT(Queue().autoList, IsEmpty());
    EXPECT_FALSE(IsOpen("ClockIn2"));
    EXPECT_FALSE(IsOpen("Piggybank"));
    EXPECT_THAT(SentIds(), IsEmpty());
    GameManager::Instance().serverType = 0;
}

TEST_F(StartupQueueTest, OnlyQueuedAndCashOutClosesMoveTheQueueOn) {
    PlayerManager::Instance().isFirst = false;
    Records(false, true, 600);
    Features({{12, true}, {14, true}});
    Queue().SetAutoView();
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));
    // Toasts, boxes and windows outside the queue leave it where it is.
    for (const char* name : {"Tips", "Box", "ShowPoint", "Task", "VideoRed"}) {
        Close(name);
    }
    EXPECT_EQ(Queue().autoIdx, 1U);
    EXPECT_THAT(SentIds(), IsEmpty());
    // A cash-out window's close moves it on, though the queue holds the puzzles there.
    Close("CashTen01");
    EXPECT_THAT(SentIds(), ElementsAre(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()));
    Close("PhonePuzzles2");
    EXPECT_THAT(Queue().autoList, IsEmpty());
}

}  // namespace
}  // namespace diceboard::gametest
