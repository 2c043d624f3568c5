// The activity record: each message stored as it came with its event, the lucky-spin
// clamp, the ladder codes, the target progress by type, and the one-second countdowns on
// the manual clock.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>

#include <functional>

#include "ActivityWorld.h"
#include "game/board/BuildData.h"
#include "game/board/BuildManager.h"

namespace diceboard::activitytest {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tests send messages through the bus with Send, then read the fields of ActivityData or call
// its lookups for ladder codes and task progress. Send hands back the very object it triggered,
// and the record keeps that same object, so a test can watch its own pointer change when the clamp
// or a countdown writes into the message. Time moves only when a test calls Seconds, which steps
// the manual clock. State outside the fixture's reach, such as the build record, has to be put
// back by the test that changes it.
class ActivityDataTest : public ActivityWorld {
  protected:
    // Looks the record up on each call, because Init() replaces it; a reference kept across a
    // restart would still mean the old record.
    static ActivityData& Data() { return *ActivityManager::Instance().Data; }
};

// One message kind: how to send it, where the record keeps it, and the event it fires.
struct StoreCase {
    const char* name;
    std::function<std::shared_ptr<sproto::SprotoRecord>()> send;
    // Returns the base pointer, so fields of ten different message types can be compared by
    // identity in one loop.
    std::function<std::shared_ptr<sproto::SprotoRecord>(ActivityData&)> stored;
    // The names expected from a single send; empty when none of the recorded events may fire.
    std::vector<std::string> events;
};

template <class T>
std::function<std::shared_ptr<sproto::SprotoRecord>()> Sender() {
    // A new message is built on each call, so two sends give two distinct objects even though
    // their contents are equal.
    return [] { return Send(std::make_shared<T>()); };
}

TEST_F(ActivityDataTest, EveryMessageIsStoredAsItCameWithItsEvent) {
    const std::vector<StoreCase> cases{
        {"counters",
         Sender<ACTIVITY_SC_DATA_PROTO>(),
         [](auto& d) { return d.baseData; },
         {"OnActivityBase"}},
        {"sign-in",
         Sender<ACTIVITY_SC_SIGN_PROTO>(),
         [](auto& d) { return d.signData; },
         {"OnActivitySign"}},
        {"target",
         Sender<ACTIVITY_SC_AIM_PROTO>(),
         [](auto& d) { return d.aimData; },
         {"OnActivityAim"}},
        {"privileges",
         Sender<ACTIVITY_SC_PRIVILEGE_PROTO>(),
         [](auto& d) { return d.privilegeData; },
         {"OnActivityPrivilege"}},
        {"clock-in",
         Sender<ACTIVITY_SC_CLOCK_PROTO>(),
         [](auto& d) { return d.clockData; },
         {"OnActivityClock"}},
        {"lucky draw",
         Sender<ACTIVE_SC_LOTTERY_PROTO>(),
         [](auto& d) { return d.lotteryBase; },
         {}},
        {"lucky spin",
         Sender<ACTIVE_SC_ROTARY_PROTO>(),
         [](auto& d) { return d.SpinData; },
         {"OnLuckySpin"}},
        {"ad-free",
         Sender<ACTIVITY_SC_AD_FREE_PROTO>(),
         [](auto& d) { return d.freeAD; },
         {"OnFreeAD"}},
        {"deposit",
         Sender<ACTIVITY_SC_PIGGY_ADD_PROTO>(),
         [](auto& d) { return d.PiggyAddData; },
         {}},
        {"piggy bank",
         Sender<ACTIVITY_SC_PIGGY_PROTO>(),
         [](auto& d) { return d.PiggybankData; },
         {"OnPiggybank"}},
    };
    // The recorders go in before the first send. A case with no events therefore shows only that
    // none of these eight fires, not that the bus stays silent.
    for (EventName<> name : std::initializer_list<EventName<>>{
             EventEnum::OnActivityBase, EventEnum::OnActivitySign, EventEnum::OnActivityAim,
          EventEnum::OnActivityPrivilege, EventEnum::OnActivityClock, EventEnum::OnLuckySpin,
          EventEnum::OnFreeAD, EventEnum::OnPiggybank}) {
        Record(name);
    }
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto first = c.send();
        // Both messages hold default values, so only the pointer comparison below can tell that
        // the later one replaced the earlier.
        auto second = c.send();
        EXPECT_EQ(c.stored(Data()), second);  // the message itself, the later one
        EXPECT_NE(first, second);
        // The event must fire for each message, even when the content has not changed: sign-in
        // expects OnActivitySign twice. TakeEvents also empties the list, so the next case starts
        // from nothing.
        std::vector<std::string> twice = c.events;
        twice.insert(twice.end(), c.events.begin(), c.events.end());
        EXPECT_EQ(TakeEvents(), twice);
    }
}

TEST_F(ActivityDataTest, ALuckySpinAboveItsPuzzleLimitIsClampedBeforeItsEvent) {
    // Differs from both the raw 12 and the clamped 10, so a listener that never ran would fail the
    // check.
    int puzzleAtEvent = -1;
    EventManager::Instance().AddEventListener(
        EventEnum::OnLuckySpin,
        platform::Delegate<void()>::Lambda([&] { puzzleAtEvent = Data().SpinData->puzzle(); }));
    auto spin = Send(Msg<ACTIVE_SC_ROTARY_PROTO>([](auto& m) {
        m.set_puzzle(12);
        m.set_max_puzzle(10);
    }));
    // The clamp writes into the message itself, so the sender's pointer shows it too: 12 with a
    // limit of 10 becomes 10. The value seen by the listener proves that this happens before the
    // event.
    EXPECT_EQ(spin->puzzle(), 10);
    EXPECT_EQ(puzzleAtEvent, 10);

    // Below the limit nothing is changed: 4 of 10 stays 4.
    Send(Msg<ACTIVE_SC_ROTARY_PROTO>([](auto& m) {
        m.set_puzzle(4);
        m.set_max_puzzle(10);
    }));
    EXPECT_EQ(Data().SpinData->puzzle(), 4);
}

ACTIVITY_SC_AD_FREE_LIST Rung(int condition, int freeGet, int superGet, int buyGet = 0) {
    ACTIVITY_SC_AD_FREE_LIST row;
    row.set_condition(condition);
    row.set_free_get(freeGet);
    row.set_super_get(superGet);
    row.set_buy_get(buyGet);
    return row;
}

TEST_F(ActivityDataTest, TheFreeAndSuperColumnsOfALadderRow) {
    struct Case {
        // The code is 0 below the condition. Once dice is at least the condition, it is 1 with
        // neither column taken, 2 with only the free one, 3 with only the super one and 4 with
        // both.
        int dice, condition, freeGet, superGet, code;
    };
    const Case cases[] = {
        {4, 5, 0, 0, 0},  // not reached
        {4, 5, 1, 1, 0},  // not reached, whatever is taken
        {5, 5, 0, 0, 1},  // reached at its condition: claimable
        {9, 5, 1, 1, 4}, {9, 5, 1, 0, 2},
        {9, 5, 0, 1, 3}, {9, 5, 2, 0, 1},  // only 1 counts as taken
    };
    for (const auto& c : cases) {
        // Each case sends a whole new record, so the dice count of the case before does not carry
        // over.
        Send(Msg<ACTIVITY_SC_AD_FREE_PROTO>([&](auto& m) { m.set_ad_free_dice(c.dice); }));
        EXPECT_EQ(Data().GetFreeADCode(Rung(c.condition, c.freeGet, c.superGet)), c.code)
            << "dice " << c.dice << " condition " << c.condition << " free " << c.freeGet
            << " super " << c.superGet;
    }
}

TEST_F(ActivityDataTest, WithoutAnAdFreeRecordNoRungIsReached) {
    // A missing record counts as 0 dice: 0 falls short of condition 1 and gives code 0, while a
    // rung with condition 0 is met and gives 1.
    EXPECT_EQ(Data().GetFreeADCode(Rung(1, 0, 0)), 0);
    EXPECT_EQ(Data().GetFreeADCode(Rung(0, 0, 0)), 1);
}

TEST_F(ActivityDataTest, TheThirdColumnStaysClosedForEveryRow) {
    Send(Msg<ACTIVITY_SC_AD_FREE_PROTO>([](auto& m) { m.set_ad_free_dice(10); }));
    EXPECT_FALSE(ActivityManager::Instance().IsVip());
    // With 10 dice the first row is not reached and the others are; buy_get runs through 0, 1 and
    // 7. The code stays 0 in each case for a player who is not a VIP.
    for (const auto& row :
         {Rung(20, 0, 0, 0), Rung(5, 0, 0, 0), Rung(5, 0, 0, 1), Rung(5, 0, 0, 7)}) {
        EXPECT_EQ(Data().GetBuyADCode(row), 0) << row.condition() << " " << row.buy_get();
    }
}

TEST_F(ActivityDataTest, TheProgressOfATargetTaskByItsType) {
    // Each source gets a different number, so a type that reads the wrong field shows up at once.
    Send(Msg<ACTIVITY_SC_DATA_PROTO>([](auto& m) {
        m.set_sign_in(3);
        m.set_total_turntable(11);
        m.set_total_tiger(12);
        m.set_total_video(13);
    }));
    Laps(6);
    // This is a reference to the manager's own pointer, so assigning to it swaps the record for
    // the whole process. The fixture does not reset BuildManager, which is why the old pointer is
    // kept and restored at the end.
    auto& build = BuildManager::Instance().Data;
    auto before = build;
    build = std::make_shared<BuildData>();
    build->BaseInfo = Msg<BUILD_SC_PROTO>([](auto& m) { m.set_build_level(4); });
    // Type 1 reads the sign-ins, 2 the laps, 3 the build level, and 4 to 6 the turntable, tiger
    // and video totals. Type 7 gives 0, and a type outside 1 to 7 gives -1.
    const std::pair<int, int> cases[] = {{1, 3},  {2, 6}, {3, 4},  {4, 11}, {5, 12},
                                         {6, 13}, {7, 0}, {0, -1}, {8, -1}, {-3, -1}};
    for (auto [type, progress] : cases) {
        EXPECT_EQ(Data().GetProgress(type), progress) << "type " << type;
    }
    // The checks above are EXPECTs, so a failed one still lets the test get here.
    build = before;
}

TEST_F(ActivityDataTest, AProgressWhoseRecordHasNotArrivedIsZero) {
    // A known type without data gives 0, unlike the -1 of an unknown type. Type 3 depends on
    // BuildManager, so the test above must not leave its level 4 behind.
    for (int type = 1; type <= 6; ++type) {
        EXPECT_EQ(Data().GetProgress(type), 0) << "type " << type;
    }
}

TEST_F(ActivityDataTest, TheTimedPrivilegesCountDownToZeroAndTheOthersStay) {
    auto privileges = Send(Msg<ACTIVITY_SC_PRIVILEGE_PROTO>([](auto& m) {
        m.set_gamble_king(5);
        m.set_recover_up(2);
        m.set_limit_up(0);
        m.set_gold_master(3);
        m.set_shield(4);
        m.set_diamond_protect(1);
        m.set_gold_master_num(6);
    }));
    // Recording starts after the send, so the event of the message itself is not in the list.
    Record(EventEnum::OnActivityPrivilege);
    Seconds(1);
    EXPECT_EQ(privileges->recover_up(), 1);
    EXPECT_EQ(privileges->diamond_protect(), 0);
    Seconds(1);
    EXPECT_EQ(privileges->recover_up(), 0);
    EXPECT_EQ(privileges->limit_up(), 0);
    // recover_up has gone 2, 1, 0 and must now stay at 0 instead of turning to -1.
    Seconds(1);  // nothing left to count
    EXPECT_EQ(privileges->recover_up(), 0);
    EXPECT_EQ(privileges->limit_up(), 0);
    EXPECT_EQ(privileges->diamond_protect(), 0);
    EXPECT_EQ(privileges->gamble_king(), 5);
    EXPECT_EQ(privileges->gold_master(), 3);
    EXPECT_EQ(privileges->shield(), 4);
    EXPECT_EQ(privileges->gold_master_num(), 6);
    EXPECT_THAT(TakeEvents(), IsEmpty());  // reaching 0 fires nothing
}

TEST_F(ActivityDataTest, EveryTimeFieldLosesOneASecondAndANegativeOneStays) {
    // Four records count down side by side, and each also holds a plain number or shares the run
    // with one, to show that only the time fields are touched.
    auto base = Send(Msg<ACTIVITY_SC_DATA_PROTO>([](auto& m) {
        m.set_clock(100);
        m.set_sign_in(2);
    }));
    auto lottery = Send(Msg<ACTIVE_SC_LOTTERY_PROTO>([](auto& m) { m.set_lottery_time(-4); }));
    auto freeAD = Send(Msg<ACTIVITY_SC_AD_FREE_PROTO>([](auto& m) {
        m.set_ad_free_time(7);
        m.set_ad_free_num(2);
    }));
    auto piggy = Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto& m) {
        m.set_piggy_time(3);
        m.set_pp_piggy(500);
    }));
    // Three ticks: 100 becomes 97, 7 becomes 4 and 3 becomes 0, while -4 is not above zero and is
    // left alone.
    Seconds(3);
    EXPECT_EQ(base->clock(), 97);
    EXPECT_EQ(lottery->lottery_time(), -4);
    EXPECT_EQ(freeAD->ad_free_time(), 4);
    EXPECT_EQ(piggy->piggy_time(), 0);
    EXPECT_EQ(base->sign_in(), 2);
    EXPECT_EQ(freeAD->ad_free_num(), 2);
    EXPECT_EQ(piggy->pp_piggy(), 500);
}

TEST_F(ActivityDataTest, ANewPiggyBankDuringTheCountdownIsTheOneThatCounts) {
    auto old = Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto& m) { m.set_piggy_time(50); }));
    Seconds(2);
    auto fresh = Send(Msg<ACTIVITY_SC_PIGGY_PROTO>([](auto& m) { m.set_piggy_time(20); }));
    // The tick works on the record stored now, not on the one present when counting began: 20
    // drops to 19, and the old message stays at 50 - 2 = 48.
    Seconds(1);
    EXPECT_EQ(fresh->piggy_time(), 19);
    EXPECT_EQ(old->piggy_time(), 48);
}

TEST_F(ActivityDataTest, ARestartsRecordStartsEmptyAndTheOldOneCountsNoMore) {
    auto base = Send(Msg<ACTIVITY_SC_DATA_PROTO>([](auto& m) { m.set_clock(30); }));
    // Holding the old record keeps it alive, so the new one cannot land at the same address and
    // spoil the pointer comparison.
    auto before = ActivityManager::Instance().Data;
    // The bus is emptied before Init() registers again, as in a restart, so the old record's
    // listeners are gone.
    EventManager::Instance().Dispose();
    ActivityManager::Instance().Init();
    Seconds(2);
    EXPECT_NE(ActivityManager::Instance().Data, before);
    EXPECT_EQ(Data().baseData, nullptr);
    EXPECT_EQ(base->clock(), 30);
    // The new record must receive messages and run its own countdown: 30 becomes 29 after one
    // second.
    auto next = Send(Msg<ACTIVITY_SC_DATA_PROTO>([](auto& m) { m.set_clock(30); }));
    Seconds(1);
    EXPECT_EQ(next->clock(), 29);
}

}  // namespace
}  // namespace diceboard::activitytest
