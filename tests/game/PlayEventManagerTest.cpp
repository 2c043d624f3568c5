// The mini-game results: the slot machine's and turntable's records fed by the server's
// messages, their events, and the manager's place in the game manager's orders.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/board/PlayEventManager.h"
#include "messages/ACTIVE.h"
#include "messages/Protocols.h"
#include "net/ProtocolLookup.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"

namespace diceboard::gametest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Messages are put on the event bus by protocol id, PlayEventManager's handlers store them in its
// two records, and the events they fire are written down by name in the order they come. The bus
// and the manager are singletons shared by all the tests, so the constructor empties the bus,
// installs the protocol lookup, starts the manager and only then adds its own listeners. The
// destructor empties the bus again, because those listeners hold a pointer to the fixture.
class PlayEventManagerTest : public ::testing::Test {
  protected:
    PlayEventManagerTest() {
        // Listeners left by an earlier test would otherwise run as well.
        EventManager::Instance().Dispose();
        InstallProtocolLookup();
        PlayEventManager::Instance().Init();
        for (EventEnum name :
             {EventEnum::OnJackpot, EventEnum::OnHistoryMaxData, EventEnum::OnTigerDataBack,
              EventEnum::OnWheelData, EventEnum::OnLvCtrlUpdata}) {
            // The name is copied into the listener, which outlives this loop pass.
            std::string text(ToString(name));
            EventManager::Instance().AddEventListener(
                text, platform::Delegate<void()>::Lambda([this, text] { events.push_back(text); }));
        }
    }
    ~PlayEventManagerTest() override { EventManager::Instance().Dispose(); }

    // The id is looked up from an empty T, so the message type alone picks the handler. The
    // pointer that was sent is returned, which lets a test check that the manager kept this very
    // object.
    template <class T, class Fill>
    static std::shared_ptr<T> Send(Fill fill) {
        auto message = std::make_shared<T>();
        fill(*message);
        EventManager::Instance().TriggerProto(Protocols::Instance().GetProtoId(T{}), message);
        return message;
    }
    // The record is looked up afresh on each call, since Init replaces it; a reference kept across
    // Init would refer to the old one.
    static diceboard::TigerData& Tiger() { return *PlayEventManager::Instance().TigerData; }
    static diceboard::WheelData& Wheel() { return *PlayEventManager::Instance().WheelData; }

    std::vector<std::string> events;
};

TEST_F(PlayEventManagerTest, FreshRecordsHoldNothing) {
    // Init has just run in the fixture's constructor, so nothing from an earlier test shows here.
    // A null result means that no message has come yet.
    EXPECT_EQ(Tiger().State, RunState::None);
    EXPECT_EQ(Tiger().resultData, nullptr);
    EXPECT_EQ(Tiger().historyMaxData, nullptr);
    EXPECT_EQ(Tiger().JackpotData, 0);
    EXPECT_EQ(Tiger().Cost, 0);
    EXPECT_EQ(Wheel().resultData, nullptr);
    EXPECT_EQ(Wheel().Cost, 0);
}

TEST_F(PlayEventManagerTest, EachMessageIsKeptItselfAndAnnounced) {
    Send<ACTIVE_SC_TIGER_JACKPOT_PROTO>([](auto& m) { m.set_jackpot(125000); });
    auto best = Send<ACTIVE_SC_TIGER_MAX_PROTO>([](auto& m) {
        m.set_name("Mira");
        m.set_amz(5300);
    });
    auto spin = Send<ACTIVE_SC_TIGER_PROTO>([](auto& m) {
        m.set_one(3);
        m.set_two(1);
        m.set_three(5);
    });
    auto table = Send<ACTIVE_SC_TURNTABLE_PROTO>([](auto& m) { m.set_id(7); });
    EXPECT_EQ(Tiger().JackpotData, 125000);
    // Comparing shared pointers compares addresses, so an equal copy of the message would fail
    // here.
    EXPECT_EQ(Tiger().historyMaxData, best);
    EXPECT_EQ(Tiger().resultData, spin);
    EXPECT_EQ(Wheel().resultData, table);
    EXPECT_THAT(events,
                ElementsAre("OnJackpot", "OnHistoryMaxData", "OnTigerDataBack", "OnWheelData"));
}

TEST_F(PlayEventManagerTest, AJackpotOfZeroIsStoredAndStillAnnounced) {
    Send<ACTIVE_SC_TIGER_JACKPOT_PROTO>([](auto& m) { m.set_jackpot(900); });
    // The 0 must overwrite the 900 and fire its event too; a handler that took 0 for "no value"
    // would leave the old jackpot in place.
    Send<ACTIVE_SC_TIGER_JACKPOT_PROTO>([](auto& m) { m.set_jackpot(0); });
    EXPECT_EQ(Tiger().JackpotData, 0);
    EXPECT_THAT(events, ElementsAre("OnJackpot", "OnJackpot"));
}

TEST_F(PlayEventManagerTest, TheSecondOfTwoSpinsReplacesTheFirst) {
    Send<ACTIVE_SC_TIGER_PROTO>([](auto& m) { m.set_one(1); });
    auto second = Send<ACTIVE_SC_TIGER_PROTO>([](auto& m) { m.set_one(4); });
    EXPECT_EQ(Tiger().resultData, second);
    // The pointer alone would not show whose reels are held, so the value is read back as well: 4
    // and not 1.
    EXPECT_EQ(Tiger().resultData->one(), 4);
    EXPECT_THAT(events, ElementsAre("OnTigerDataBack", "OnTigerDataBack"));
}

TEST_F(PlayEventManagerTest, ATurntableResultWithNoWindowOpenIsStoredQuietly) {
    // Emptying the bus drops the recording listeners but also the manager's handlers, so the
    // lookup and Init have to run again before a message can arrive.
    EventManager::Instance().Dispose();
    InstallProtocolLookup();
    PlayEventManager::Instance().Init();
    // The capture starts after the set-up, so a line in it could come only from the message or its
    // event without a listener.
    platform::LogCapture log;
    auto table = Send<ACTIVE_SC_TURNTABLE_PROTO>([](auto& m) { m.set_id(2); });
    EXPECT_EQ(Wheel().resultData, table);
    EXPECT_TRUE(log.Lines().empty());
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(PlayEventManagerTest, CostsAnnounceTheLevelControl) {
    // Both records announce a cost through the same event, so a listener cannot tell from its name
    // which game changed.
    Tiger().SetCost(30);
    Wheel().SetCost(50);
    EXPECT_EQ(Tiger().Cost, 30);
    EXPECT_EQ(Wheel().Cost, 50);
    EXPECT_THAT(events, ElementsAre("OnLvCtrlUpdata", "OnLvCtrlUpdata"));
}

TEST_F(PlayEventManagerTest, AMessageOfTheWrongClassIsLoggedAndStoresNothing) {
    platform::LogCapture log;
    // The id leads to the slot machine's handler while the body is a turntable result. The handler
    // has to notice the mismatch, log it and leave both the record and the events alone.
    EventManager::Instance().TriggerProto(Protocols::Instance().GetProtoId(ACTIVE_SC_TIGER_PROTO{}),
                                          std::make_shared<ACTIVE_SC_TURNTABLE_PROTO>());
    EXPECT_EQ(Tiger().resultData, nullptr);
    EXPECT_THAT(events, IsEmpty());
    EXPECT_FALSE(log.Lines().empty());
}

TEST_F(PlayEventManagerTest, InitReplacesBothRecords) {
    Send<ACTIVE_SC_TIGER_JACKPOT_PROTO>([](auto& m) { m.set_jackpot(40); });
    Tiger().State = RunState::Runing;
    // Holding the old records keeps their memory in use, so the new ones cannot land at the same
    // addresses and pass for the old.
    auto oldTiger = PlayEventManager::Instance().TigerData;
    auto oldWheel = PlayEventManager::Instance().WheelData;
    PlayEventManager::Instance().Init();
    EXPECT_NE(PlayEventManager::Instance().TigerData, oldTiger);
    EXPECT_NE(PlayEventManager::Instance().WheelData, oldWheel);
    EXPECT_EQ(Tiger().JackpotData, 0);
    EXPECT_EQ(Tiger().State, RunState::None);
}

// The orders are read from GameManager's lists without starting a manager, so no fixture is
// needed.
TEST(PlayEventManagerOrder, StartsFifthAfterTheBuildingManagerAndIsTornDown) {
    std::vector<std::string> init;
    for (const auto& slot : GameManager::InitOrder()) {
        init.emplace_back(slot.name);
    }
    ASSERT_GE(init.size(), 5U);
    EXPECT_EQ(init[3], "BuildManager");
    EXPECT_EQ(init[4], "PlayEventManager");
    std::vector<std::string> teardown;
    for (const auto& slot : GameManager::DisposeOrder()) {
        teardown.emplace_back(slot.name);
    }
    // Teardown is checked by neighbour and not by index: managers may be added ahead of the pair,
    // but PlayEventManager has to come straight after BuildManager.
    auto build = std::find(teardown.begin(), teardown.end(), "BuildManager");
    ASSERT_NE(build, teardown.end());
    EXPECT_EQ(*(build + 1), "PlayEventManager");
}

}  // namespace
}  // namespace diceboard::gametest
