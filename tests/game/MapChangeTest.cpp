// A lap event on the last cell over a real connection: a lap count that opens a map asks
// the server for it before the confirm box opens, the new record waits behind the box
// and is drawn at the transition's "best"; a lap count that opens nothing releases the
// input. And the toast of a map reward taken.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TripWorld.h"
#include "messages/PLAYERINFO.h"
#include "windows/board/ResultView.h"
#include "windows/common/UIBox.h"

namespace diceboard::gametest {
namespace {

using diceboard::testing::PollUntil;
using ::testing::ElementsAre;

std::shared_ptr<KORVAN_SC_MAP_PROTO> MapRecord(int mapId, int grid, int laps) {
    auto map = std::make_shared<KORVAN_SC_MAP_PROTO>();
    map->set_map_id(mapId);
    map->set_grid_id(grid);
    map->set_actor_id(1);
    map->set_brick_id(1);
    map->set_theme_id(1);
    map->set_map_turn_num(laps);
    return map;
}

class MapChangeTest : public TripWorld {};

TEST_F(MapChangeTest, ALapThatOpensAMapAsksFirstThenDrawsTheNewBoardOnlyBehindTheTransition) {
    auto& board = MapManager::Instance();
    answers->On<KORVAN_CS_DICE_PROTO>(Lap(6, 1), DiceResult(1));
    answers->On<KORVAN_CS_CHANGE_MAP_PROTO>(MapRecord(2, 1, 1));
    bool askedBeforeBox = false;
    bus().AddEventListener<std::string>(
        EventEnum::OnOpenView, platform::Delegate<void(std::string)>::Lambda([&](std::string n) {
            if (n == "Box") {
                askedBeforeBox =
                    PollUntil([&] { return ServerGot(IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()); },
                              std::chrono::seconds(5));
            }
        }));
    Roll();
    // The lap goal of lap 1 comes first: its reward card releases the input, and the last
    // cell's lap waits until the reward is taken.
    ASSERT_TRUE(StepUntil("open RedResult"));
    EXPECT_EQ(Count("OnTurnTag"), 1);
    Step(60);
    EXPECT_EQ(Count("open Box"), 0);
    EXPECT_FALSE(ServerGot(IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()));
    ASSERT_TRUE(Click(ResultView::Show()->get01Btn->self));
    ASSERT_TRUE(StepUntil("open Box"));
    EXPECT_TRUE(askedBeforeBox) << "the change-map request goes out before the box opens";
    EXPECT_TRUE(KorvanManager::Instance().isExistChangeMapTips);
    auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), "Lap 1: a new map opens!");
    EXPECT_EQ(box->box->ctrl->selectedIndex(), 0) << "no cancel button";
    EXPECT_FALSE(box->cancelCall);
    // A cancel here would close the box with the server already on the new map.
    EXPECT_FALSE(box->box->cancelBtn->self->visible());
    EXPECT_FALSE(Click(box->box->cancelBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetPanel<UIBox>("Box"), box);
    EXPECT_EQ(box->box->confirmBtn->self->title(), "Go");

    // The new map's record arrives while the box waits: stored, not drawn.
    ASSERT_TRUE(PollUntil([] { return KorvanManager::Instance().Data->map->map_id() == 2; }));
    Step(120);
    EXPECT_EQ(Count("OnKORVAN_MAP_UPDATA"), 0);
    EXPECT_EQ(Count("OnTurnNum"), 2) << "the lap message and the new record";
    EXPECT_EQ(board.MapId, 1);
    EXPECT_TRUE(Cell(8)->SelfTF->activeSelf());

    ASSERT_TRUE(Click(box->box->confirmBtn->self));
    EXPECT_FALSE(KorvanManager::Instance().isExistChangeMapTips);
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), nullptr);
    ASSERT_NE(PanelManager::Instance().GetFUI("Passing"), nullptr);
    EXPECT_FALSE(InputOpen());
    const int confirmed = frame;
    ASSERT_TRUE(StepUntil("OnKORVAN_MAP_UPDATA"));
    EXPECT_NEAR(frame - confirmed, 0.8 * 60, 2) << "drawn at the curtain's \"best\"";
    EXPECT_THAT(Only({"OnKORVAN_MAP_UPDATA", "OnNextTurn"}),
                ElementsAre("OnKORVAN_MAP_UPDATA", "OnNextTurn"));
    EXPECT_EQ(board.MapId, 2);
    EXPECT_EQ(board.MaxId, 4);
    EXPECT_EQ(Cell(2)->SelfTF->name(), "2_(2,1)_2");
    for (int n = 5; n <= 8; ++n) {
        EXPECT_FALSE(board.GridDict.at(n)->SelfTF->activeSelf()) << n;
    }
    EXPECT_EQ(Pawn(), StandOn(1));
    EXPECT_FALSE(InputOpen()) << "the curtain still covers the board";

    ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("Passing") == nullptr; }, 2));
    EXPECT_NEAR(frame - confirmed, 1.6 * 60, 3) << "the input comes back at \"a123\"";
    EXPECT_TRUE(InputOpen());
    EXPECT_EQ(Count("OnKORVAN_MAP_UPDATA"), 1);
    EXPECT_THAT(Received(),
                ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>(), IdOf<PLAYERINFO_CS_GET_MONEY_PROTO>(),
                            IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()));
}

TEST_F(MapChangeTest, TheBoxOfALapWithoutAGoalCanBeConfirmedThoughTheRollLockedTheInput) {
    answers->On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("open Box"));
    EXPECT_EQ(Count("OnOpenRun"), 0) << "no goal released the input before the box";
    auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), "Lap 5: a new map opens!");
    ASSERT_TRUE(Click(box->box->confirmBtn->self));
    EXPECT_EQ(PanelManager::Instance().GetFUI("Box"), nullptr) << "the confirm was taken";
    EXPECT_FALSE(InputOpen()) << "the curtain holds the input";
    ASSERT_TRUE(StepUntil("OnNextTurn", 2));
    ASSERT_TRUE(StepWhile([] { return PanelManager::Instance().GetFUI("Passing") == nullptr; }, 2));
    EXPECT_TRUE(InputOpen());
    EXPECT_TRUE(GameManager::Instance().IsOpen());
}

TEST_F(MapChangeTest, ALapThatOpensNoMapReleasesTheInputAndAsksForNothing) {
    // Lap 4: no goal row and no map-opening row, so only the lap check can end the turn.
    answers->On<KORVAN_CS_DICE_PROTO>(Lap(6, 4), DiceResult(1));
    Roll();
    ASSERT_TRUE(StepUntil("OnNextTurn"));
    EXPECT_TRUE(StepUntil("OnOpenRun", 1)) << "the dice button is released";
    EXPECT_TRUE(InputOpen());
    EXPECT_FALSE(KorvanManager::Instance().isExistChangeMapTips);
    Step(60);
    EXPECT_EQ(Count("open Box"), 0);
    EXPECT_EQ(Count("OnKORVAN_MAP_UPDATA"), 0);
    EXPECT_EQ(MapManager::Instance().MapId, 1);
    EXPECT_THAT(Received(), ElementsAre(IdOf<KORVAN_CS_DICE_PROTO>()));
}

TEST_F(MapChangeTest, ALapCrossedOnTheWayIsCheckedOnceAfterTheStopCellsOwnEvents) {
    // The pawn stands on cell 5; the lap cell is cell 6. The gold of the stop cell ends
    // its own event first, then the lap check of the turn runs as if the pawn had stopped
    // on the lap cell.
    struct Case {
        const char* name;
        std::function<void(QueuedAnswers&)> queue;  // the path and the dice result
        bool opensMap;  // a lap count of the turn is a map-opening group
        int nextTurns;  // lap checks that found no map to open
    };
    using Q = QueuedAnswers;
    const std::vector<Case> cases = {
        {"a lap count that opens a map, stop two cells on",
         [](Q& q) {
             q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), Gold(7, 10, 110), Gold(8, 10, 120),
                                        DiceResult(3));
         },
         true, 0},
        {"a lap count that opens nothing, stop one cell on",
         [](Q& q) { q.On<KORVAN_CS_DICE_PROTO>(Lap(6, 4), Gold(7, 10, 110), DiceResult(2)); },
         false, 1},
        {"the stop cell's own lap is checked once",
         [](Q& q) { q.On<KORVAN_CS_DICE_PROTO>(Gold(6, 10, 110), Lap(6, 4), DiceResult(1)); },
         false, 1},
        {"no lap on the path",
         [](Q& q) { q.On<KORVAN_CS_DICE_PROTO>(Gold(6, 10, 110), Gold(7, 10, 120), DiceResult(2)); },
         false, 0},
    };
    // The board moves on with the case that opens a map, so it comes last.
    for (auto it = cases.rbegin(); it != cases.rend(); ++it) {
        const Case& c = *it;
        SCOPED_TRACE(c.name);
        events.clear();
        c.queue(*answers);
        Roll();
        ASSERT_TRUE(StepUntil("OnTurnNumText"));
        Step(60);
        EXPECT_EQ(Count("open Box"), c.opensMap ? 1 : 0);
        EXPECT_EQ(Count("OnNextTurn"), c.nextTurns);
        EXPECT_EQ(KorvanManager::Instance().isExistChangeMapTips, c.opensMap);
        EXPECT_EQ(ServerGot(IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()), c.opensMap);
        EXPECT_TRUE(InputOpen()) << "the turn is over";
        if (c.opensMap) {
            auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->box->descText->text(), "Lap 5: a new map opens!");
            ASSERT_TRUE(Click(box->box->confirmBtn->self));
            ASSERT_TRUE(StepUntil("OnNextTurn", 2));
            ASSERT_TRUE(
                StepWhile([] { return PanelManager::Instance().GetFUI("Passing") == nullptr; }, 2));
        }
    }
}

TEST_F(MapChangeTest, ATurnCrossingTheLapCellTwiceMissesNoMapOpeningCount) {
    // Round a loop shorter than the roll the count passes 5 on the way to 6.
    answers->On<KORVAN_CS_DICE_PROTO>(Lap(6, 5), Gold(7, 10, 110), Lap(6, 6), Gold(7, 10, 120),
                                      DiceResult(4));
    Roll();
    ASSERT_TRUE(StepUntil("open Box"));
    EXPECT_TRUE(ServerGot(IdOf<KORVAN_CS_CHANGE_MAP_PROTO>()));
    EXPECT_EQ(Count("OnNextTurn"), 0);
    auto box = PanelManager::Instance().GetPanel<UIBox>("Box");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->box->descText->text(), "Lap 5: a new map opens!") << "the count that opens it";
}

TEST_F(MapChangeTest, AMapRewardListToastsThePendingClaimOnceAndClearsIt) {
    struct Case {
        const char* name;
        int pending;
        std::string toast;
    };
    for (const Case& c : {Case{"a claim of map 2", 2, "Map reward: 5"},
                          Case{"a map without a row", 9, ""}, Case{"no claim", -1, ""}}) {
        SCOPED_TRACE(c.name);
        ClearToast();
        int awards = 0;
        auto count = platform::Delegate<void()>::Lambda([&] { ++awards; });
        bus().AddEventListener(EventEnum::OnMapAward, count);
        KorvanManager::Instance().previewAwardmapid = c.pending;
        auto list = std::make_shared<KORVAN_SC_MAP_REWARD_PROTO>();
        Deliver(list);
        EXPECT_EQ(awards, 1);
        EXPECT_EQ(KorvanManager::Instance().Data->mapAwardData, list);
        EXPECT_EQ(KorvanManager::Instance().previewAwardmapid, -1);
        EXPECT_EQ(Toast(), c.toast);
        EXPECT_TRUE(UITips::Instance()->GetData().empty()) << "nothing else waits";
        bus().RemoveEventListener(EventEnum::OnMapAward, count);
    }
}

}  // namespace
}  // namespace diceboard::gametest
