// The activity manager: one listener per message, the piggy-bank and ad-free pop-up
// requests as the player comes back to the main screen, and the puzzle claim that turns
// into a phone-puzzle order request once the pieces are full.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ActivityWorld.h"
#include "messages/ORDER.h"

namespace diceboard::activitytest {
namespace {

using ::testing::ElementsAre;

// The pop-up tests raise a request flag with a message, close a window and then look at the flag,
// since a closing window is what makes the manager consider its requests. A cleared flag means the
// request was answered or dropped. The two kinds differ: a piggy-bank request waits while its
// feature is closed, but an ad-free request is thrown away. The flags outlive a test and are reset
// by the fixture, not by Init(). The last tests check what SendPuzzle sends by reading it back
// from the loopback server.
class ActivityManagerTest : public ActivityWorld {
  protected:
    // The piggy bank (key 15) and the ad-free ladder (key 16) open once the main screen is
    // gathered; key 15 also needs its record.
    void OpenFeatures(bool piggy, bool freeAD) {
        // In these tests a row of type 2 with argument 0 opens its feature, and type 9 keeps it
        // closed.
        openRows = {OpenRow(1, 15, "MainUI,piggyBtn", "", piggy ? 2 : 9, 0),
                    OpenRow(2, 16, "MainUI,freeAdBtn", "", freeAD ? 2 : 9, 0)};
        // The order matters: the rows must be loaded and the main window shown before GatherData,
        // because the rows name buttons inside MainUI.
        LoadTables();
        ShowMain();
        OpenManager::Instance().GatherData();
    }
    // A pop of 1 raises the piggy-bank request; 0 only stores the notice.
    static void Deposit(int pop) {
        Send(Msg<ACTIVITY_SC_PIGGY_ADD_PROTO>([&](auto& m) {
            m.set_mold(1);
            m.set_add(30);
            m.set_pop(pop);
        }));
    }
    static ActivityManager& Manager() { return ActivityManager::Instance(); }
};

TEST_F(ActivityManagerTest, EachMessageHasOneListenerAndThePuzzleOrderNoneHere) {
    const std::int64_t ids[] = {
        IdOf<ACTIVITY_SC_DATA_PROTO>(),        IdOf<ACTIVITY_SC_SIGN_PROTO>(),
        IdOf<ACTIVITY_SC_AIM_PROTO>(),         IdOf<ACTIVITY_SC_PRIVILEGE_PROTO>(),
        IdOf<ACTIVITY_SC_CLOCK_PROTO>(),       IdOf<ACTIVE_SC_LOTTERY_PROTO>(),
        IdOf<ACTIVE_SC_ROTARY_PROTO>(),        IdOf<ACTIVITY_SC_AD_FREE_PROTO>(),
        IdOf<ACTIVITY_SC_PIGGY_ADD_PROTO>(),   IdOf<ACTIVITY_SC_PIGGY_PROTO>(),
        IdOf<ACTIVITY_SC_AD_FREE_OUT_PROTO>(), IdOf<ACTIVITY_SC_PIGGY_GET_PROTO>(),
        IdOf<TASK_SC_DAILY_PROTO>(),           IdOf<TASK_SC_ACHIEVE_PROTO>(),
        IdOf<TASK_SC_GET_REWARD_PROTO>(),      IdOf<TASK_SC_ACTIVE_PROTO>(),
        IdOf<TASK_SC_VIDEO_REWARD_PROTO>(),
    };
    for (int run = 0; run < 2; ++run) {  // the first start and a restart
        const auto& table = EventManager::Instance().ProtoDic();
        for (auto id : ids) {
            // Stops the test here if the id is absent, since at() below needs the entry to exist.
            ASSERT_TRUE(table.contains(id)) << id;
            EXPECT_EQ(table.at(id).size(), 1u) << "protocol " << id << " run " << run;
        }
        // The phone-puzzle order is the player manager's alone: one message, one window.
        EXPECT_FALSE(table.contains(IdOf<ORDER_SC_PUZZLE_PROTO>()));
        // This counts the listeners of all five started managers together, so another one that
        // listens to OnCloseView changes the number.
        EXPECT_EQ(EventManager::Instance().EventDic().at("OnCloseView").size(), 2u);

        // Clears the bus and starts the managers in the fixture's order; a second round that found
        // two listeners for an id would mean that a restart piles them up.
        EventManager::Instance().Dispose();
        KorvanManager::Instance().Init();
        TaskManager::Instance().Init();
        ActivityManager::Instance().Init();
        OpenManager::Instance().Init();
        RedPointManager::Instance().Init();
    }
}

TEST_F(ActivityManagerTest, TwoDepositsThatAskForThePiggyBankMakeOneRequest) {
    OpenFeatures(true, false);
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto&) {}));
    ShowWindow("Dialog", 3);
    Deposit(1);
    // The later notice replaces the stored one, while the request is a single flag and not a
    // queue.
    auto last = Send(Msg<ACTIVITY_SC_PIGGY_ADD_PROTO>([](auto& m) {
        m.set_add(70);
        m.set_pop(1);
    }));
    EXPECT_EQ(Manager().Data->PiggyAddData, last);
    EXPECT_TRUE(Manager().isPopupPiggy);

    Close("Dialog");  // back on the main screen: the request is answered
    EXPECT_FALSE(Manager().isPopupPiggy);
    // A second close shows that the other deposit left no request behind.
    ShowWindow("Dialog", 3);
    Close("Dialog");
    EXPECT_FALSE(Manager().isPopupPiggy);
}

TEST_F(ActivityManagerTest, ADepositThatDoesNotAskStoresTheNoticeAndLeavesTheRequest) {
    Deposit(0);
    EXPECT_FALSE(Manager().isPopupPiggy);
    EXPECT_EQ(Manager().Data->PiggyAddData->add(), 30);
    // A later deposit with pop 0 must not take back a request that is still waiting.
    Deposit(1);
    Deposit(0);
    EXPECT_TRUE(Manager().isPopupPiggy);
}

TEST_F(ActivityManagerTest, ThePiggyRequestWaitsWhileThePiggyBankIsClosed) {
    OpenFeatures(true, false);  // open by its rule, but no piggy-bank record yet
    Deposit(1);
    ShowWindow("Dialog", 3);
    Close("Dialog");
    EXPECT_TRUE(Manager().isPopupPiggy);

    // The record alone is not taken as the answer; the test closes another window so that the
    // waiting request is looked at again.
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto&) {}));  // key 15 opens with its record
    ASSERT_TRUE(OpenManager::Instance().GetVisible(15));
    ShowWindow("Dialog", 3);
    Close("Dialog");
    EXPECT_FALSE(Manager().isPopupPiggy);
}

TEST_F(ActivityManagerTest, AnAdFreeRequestWhileItsFeatureIsClosedIsDropped) {
    OpenFeatures(false, false);
    // The record is present, so the closed feature is the only reason left for the drop.
    Send(Msg<ACTIVITY_SC_AD_FREE_PROTO>([](auto&) {}));
    Send(Msg<ACTIVITY_SC_AD_FREE_OUT_PROTO>([](auto& m) { m.set_ad_free_num(3); }));
    EXPECT_TRUE(Manager().isPopupADFree);
    ShowWindow("Dialog", 3);
    Close("Dialog");
    EXPECT_FALSE(Manager().isPopupADFree);
    EXPECT_EQ(Manager().Data->freeAD->ad_free_num(), 0);  // the notice's fields are not read
}

TEST_F(ActivityManagerTest, AnAdFreeRequestWithoutItsRecordIsDropped) {
    OpenFeatures(false, true);
    Send(Msg<ACTIVITY_SC_AD_FREE_OUT_PROTO>([](auto&) {}));
    // No Dialog is open here; Remove still runs the close listeners, which is all this test needs.
    // The feature is open, but its record is null, and the flag is cleared all the same.
    Close("Dialog");
    EXPECT_FALSE(Manager().isPopupADFree);
}

TEST_F(ActivityManagerTest, NoRequestIsAnsweredWhileTheMainScreenIsCovered) {
    OpenFeatures(true, true);
    Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto&) {}));
    Send(Msg<ACTIVITY_SC_AD_FREE_PROTO>([](auto&) {}));
    Deposit(1);
    Send(Msg<ACTIVITY_SC_AD_FREE_OUT_PROTO>([](auto&) {}));

    // Both features are open and have their records, so from here on only the state of the main
    // screen can hold the requests back.
    ShowWindow("Dialog", 3);
    ShowWindow("Piggybank", 2);
    Close("Dialog");  // another modal window stays open
    EXPECT_TRUE(Manager().isPopupPiggy);
    EXPECT_TRUE(Manager().isPopupADFree);

    // Closing Piggybank leaves no modal window, so page 1 is now the sole obstacle.
    main->page = 1;  // the bottom panel is up: the main screen is not in front either
    Close("Piggybank");
    EXPECT_TRUE(Manager().isPopupPiggy);
    EXPECT_TRUE(Manager().isPopupADFree);

    main->page = 0;
    // Dialog was already removed; this call only makes the listeners run once more, now with
    // nothing in front of the main screen.
    Close("Dialog");
    EXPECT_FALSE(Manager().isPopupPiggy);
    EXPECT_FALSE(Manager().isPopupADFree);
}

TEST_F(ActivityManagerTest, NoRequestIsAnsweredBeforeTheMainWindowIsOpen) {
    Deposit(1);
    // There is no ad-free record either, which would drop the request with the main screen up. It
    // stays, so the main window is checked first.
    Send(Msg<ACTIVITY_SC_AD_FREE_OUT_PROTO>([](auto&) {}));
    Close("LoginUI");
    EXPECT_TRUE(Manager().isPopupPiggy);
    EXPECT_TRUE(Manager().isPopupADFree);
}

TEST_F(ActivityManagerTest, APuzzleClaimIsSentOnlyWhileThePiecesAreNotFull) {
    // Connects the client before anything is sent, so the messages below reach the server.
    Server();
    ACTIVE_CS_EXPECT_MONEY_PROTO claim;
    claim.set_way(5);
    claim.set_mold(3);
    Send(Msg<ACTIVE_SC_ROTARY_PROTO>([](auto& m) {
        m.set_puzzle(9);
        m.set_max_puzzle(10);
    }));
    // With 9 of 10 pieces the claim goes out and the result is true. With 10 of 10 the order
    // request is sent in its place and the result is false.
    EXPECT_TRUE(Manager().SendPuzzle(claim, "PhonePuzzles2"));
    Send(Msg<ACTIVE_SC_ROTARY_PROTO>([](auto& m) {
        m.set_puzzle(10);
        m.set_max_puzzle(10);
    }));
    EXPECT_FALSE(Manager().SendPuzzle(claim, "PhonePuzzles2"));

    auto received = ReceivedUpToMarker();
    // An ASSERT, because the lines below index both entries. The marker has already been taken off
    // the list.
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, IdOf<ACTIVE_CS_EXPECT_MONEY_PROTO>());
    ACTIVE_CS_EXPECT_MONEY_PROTO sent{std::span<const std::uint8_t>(received[0].second)};
    EXPECT_EQ(sent.way(), 5);
    EXPECT_EQ(sent.mold(), 3);
    EXPECT_EQ(received[1].first, IdOf<ORDER_CS_PUZZLE_PROTO>());
}

TEST_F(ActivityManagerTest, WithoutALuckySpinRecordAPuzzleClaimAsksForTheOrder) {
    Server();
    // A missing record is handled like a full set of pieces: the claim is held back, and the order
    // request is the only message that arrives.
    EXPECT_FALSE(Manager().SendPuzzle(ACTIVE_CS_EXPECT_MONEY_PROTO{}, "PhonePuzzles2"));
    EXPECT_THAT(ReceivedIds(), ElementsAre(IdOf<ORDER_CS_PUZZLE_PROTO>()));
}

}  // namespace
}  // namespace diceboard::activitytest
