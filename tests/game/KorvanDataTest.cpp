// The board state: the map record and its getters, the pawn id, the dice stock and its
// countdown, the target and the pawn roster.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BoardWorld.h"
#include "platform/uikit/Timers.h"

namespace diceboard::gametest {
namespace {

using platform::LogCapture;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Feeds the board-state manager server messages, either through the event bus by message id or
// straight into its setters, and then reads back the stored record, the announced events and the
// captured log lines. Record starts listening for an event, and TakeEvents hands over the names
// heard so far and starts afresh, so each check covers just the steps since the last one. The
// manager is one shared instance whose Init replaces its Data, which is why the tests reach the
// record through korvan.Data each time.
class KorvanDataTest : public BoardWorld {
  protected:
    KorvanManager& korvan = KorvanManager::Instance();

    // No range is applied here, so a negative time reaches the manager as given.
    static std::shared_ptr<KORVAN_SC_DICEINFO_PROTO> DiceInfo(int num, int time) {
        auto info = std::make_shared<KORVAN_SC_DICEINFO_PROTO>();
        info->set_dice_num(num);
        info->set_dice_time(time);
        return info;
    }
    // Moves the shared timers on by 1.0, which takes one off a running countdown: a dice_time of
    // 10 reads 9 afterwards.
    static void Tick() { platform::uikit::Timers::Instance().Update(1.0); }
};

TEST_F(KorvanDataTest, AMapRecordIsKeptAsSentAndRedrawsTheBoardUnlessABoxWaits) {
    Record(EventEnum::OnTurnNum);
    Record(EventEnum::OnKORVAN_MAP_UPDATA);
    auto sent = SendMap(2, 5, 3, 4, 6);
    EXPECT_EQ(korvan.Data->map, sent);           // the message itself, not a copy
    EXPECT_EQ(korvan.Data->map->brick_id(), 4);  // the player's cell skin stays
    EXPECT_EQ(korvan.Data->map->map_turn_num(), 6);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnTurnNum", "OnKORVAN_MAP_UPDATA"));

    // With this flag set the new record is still stored and OnTurnNum still fires, but the redraw
    // event is held back, so the record can name map 3 while the board shows map 2.
    korvan.isExistChangeMapTips = true;
    auto waiting = SendMap(3, 1, 3, 2, 0);
    EXPECT_EQ(korvan.Data->map, waiting);
    EXPECT_EQ(korvan.Data->map->brick_id(), 2);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnTurnNum"));
    EXPECT_EQ(MapManager::Instance().MapId, 2);  // the board keeps the old map
}

TEST_F(KorvanDataTest, IdsOfZeroOrLessReadAsOneWithAnErrorLine) {
    struct Case {
        int theme, grid, brick;
        std::vector<int> ids;  // theme, grid, brick
        std::vector<const char*> logs;
    };
    // Each row spoils at most one id, by zero or by a negative number, so the other two values
    // show that a fallback leaves its neighbours alone. With grid -1, for example, the three
    // getters give 2, 1, 3.
    const Case cases[] = {
        {2, 7, 3, {2, 7, 3}, {}},
        {0, 7, 3, {1, 7, 3}, {"theme id error!"}},
        {2, -1, 3, {2, 1, 3}, {"grid id error!"}},
        {2, 7, 0, {2, 7, 1}, {"grid id error!"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.theme << " " << c.grid << " " << c.brick);
        SendMap(1, c.grid, 1, c.brick, 0, c.theme);
        LogCapture log;
        EXPECT_EQ((std::vector<int>{korvan.GetThemeID(), korvan.GetGridId(), korvan.GetBrickId()}),
                  c.ids);
        // Each getter is called once, so an exact count also catches a complaint about a valid id.
        EXPECT_EQ(log.Lines().size(), c.logs.size());
        for (const char* line : c.logs) {
            EXPECT_TRUE(log.Contains(line)) << line;
        }
    }
    // Init leaves no map record, and the getter must take the same fallback instead of reading
    // through a null pointer.
    korvan.Init();  // no record yet
    LogCapture log;
    EXPECT_EQ(korvan.GetGridId(), 1);
    EXPECT_TRUE(log.Contains("grid id error!"));
}

TEST_F(KorvanDataTest, ThePawnIdFallsBackToOneAndIsThreeInReviewMode) {
    // A pawn id of 0 is unusable with or without a target; the log line starts with False before a
    // target is set and with True after.
    SendMap(1, 1, 0);
    {
        LogCapture log;
        EXPECT_EQ(korvan.RoleId(), 1);
        EXPECT_TRUE(log.Contains("False role id error!"));
    }
    korvan.SetTargetData(std::make_shared<KORVAN_SC_TARGET_PROTO>());
    {
        LogCapture log;
        EXPECT_EQ(korvan.RoleId(), 1);
        EXPECT_TRUE(log.Contains("True role id error!"));
    }
    korvan.Data->map->set_actor_id(5);
    EXPECT_EQ(korvan.RoleId(), 5);
    // Review mode wins even over a valid id: the record still holds 5, yet the getter gives 3.
    GameManager::Instance().serverType = 1;
    EXPECT_EQ(korvan.RoleId(), 3);
}

TEST_F(KorvanDataTest, SettingThePawnChangesTheRecordAndAnnouncesIt) {
    SendMap(1, 1, 2);
    Record(EventEnum::OnRoleChange);
    {
        LogCapture log;
        // A refused id is named at the end of the log line, and it neither changes the record nor
        // fires the event.
        korvan.set_RoleId(0);
        EXPECT_TRUE(log.Contains("role id set error!0"));
    }
    EXPECT_EQ(korvan.Data->map->actor_id(), 2);
    EXPECT_THAT(events, IsEmpty());
    korvan.set_RoleId(4);
    EXPECT_EQ(korvan.Data->map->actor_id(), 4);
    EXPECT_THAT(events, ElementsAre("OnRoleChange"));
}

TEST_F(KorvanDataTest, TheDiceCountdownTicksDownToZeroAndStops) {
    Record(EventEnum::OnEnergy);
    Tick();  // no stock yet
    EXPECT_THAT(TakeEvents(), IsEmpty());

    // The time of -5 is stored as 1, so a single tick brings it to 0.
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_DICEINFO_PROTO>(), DiceInfo(3, -5));
    EXPECT_EQ(korvan.Data->diceInfo->dice_time(), 1);  // a negative time reads as 1
    EXPECT_THAT(TakeEvents(), ElementsAre("OnEnergy"));
    Tick();
    EXPECT_EQ(korvan.Data->diceInfo->dice_time(), 0);
    EXPECT_THAT(TakeEvents(), ElementsAre("OnEnergy"));
    // At zero further ticks must neither go negative nor fire OnEnergy again.
    Tick();
    Tick();
    EXPECT_EQ(korvan.Data->diceInfo->dice_time(), 0);
    EXPECT_THAT(TakeEvents(), IsEmpty());
}

TEST_F(KorvanDataTest, ANewRunStopsTheCountdownOfTheRecordBefore) {
    korvan.Data->SetDiceInfoData(DiceInfo(1, 10));
    // Holding the old data keeps it alive past Init, so a countdown still running on it would show
    // as 9 instead of 10.
    auto old = korvan.Data;
    korvan.Init();
    EXPECT_NE(korvan.Data, old);
    korvan.Data->SetDiceInfoData(DiceInfo(1, 10));
    Tick();
    EXPECT_EQ(old->diceInfo->dice_time(), 10);
    EXPECT_EQ(korvan.Data->diceInfo->dice_time(), 9);
}

TEST_F(KorvanDataTest, TheTargetAndTheRosterAreKeptAsSent) {
    auto target = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    target->set_name("Rival");
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_TARGET_PROTO>(), target);
    EXPECT_EQ(korvan.TargetData, target);
    EXPECT_TRUE(korvan.isOther());

    auto roster = std::make_shared<KORVAN_SC_ACTOR_LIST_PROTO>();
    KORVAN_SC_LIST_ACTOR row;
    row.set_id(2);
    row.set_status(1);
    roster->set_list({row});
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_ACTOR_LIST_PROTO>(), roster);
    EXPECT_EQ(korvan.Data->ActorList, roster);

    // Recording starts after the roster is stored, so an event seen here could come only from the
    // unlock message, which leaves the roster object as it was.
    Record(EventEnum::OnRoleChange);
    auto unlock = std::make_shared<KORVAN_SC_NEW_ACTOR_PROTO>();
    unlock->set_id(5);
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_NEW_ACTOR_PROTO>(), unlock);
    EXPECT_EQ(korvan.Data->ActorList, roster);
    EXPECT_THAT(events, IsEmpty());
}

TEST_F(KorvanDataTest, AMessageOfAnotherClassIsLoggedAndStoresNothing) {
    LogCapture log;
    // The id selects the map handler while the body is a dice record; the class check must stop it
    // before either field is filled.
    EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_MAP_PROTO>(), DiceInfo(3, 3));
    EXPECT_EQ(korvan.Data->map, nullptr);
    EXPECT_EQ(korvan.Data->diceInfo, nullptr);
    EXPECT_TRUE(log.Contains("KORVAN_SC_DICEINFO_PROTO is not KORVAN_SC_MAP_PROTO"));
}

TEST_F(KorvanDataTest, MapRewardsAreStoredAndAnnounced) {
    Record(EventEnum::OnMapAward);
    auto rewards = std::make_shared<KORVAN_SC_MAP_REWARD_PROTO>();
    korvan.Data->SetMapAward(rewards);
    EXPECT_EQ(korvan.Data->mapAwardData, rewards);
    EXPECT_THAT(events, ElementsAre("OnMapAward"));
}

}  // namespace
}  // namespace diceboard::gametest
