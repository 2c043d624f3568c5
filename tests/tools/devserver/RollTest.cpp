/*
 * Checks the messages a roll sends against the player state the server keeps. Each test sets
 * tables and rules, starts the server and creates the player in that order, then rolls and
 * compares the answer's frames, in their order, with a path and totals it works out for itself.
 * The first group covers the walk, the dice and their recovery over one board; the second covers
 * what laps bring: goals, claims and the change of map. Time moves only when a test adds to `now`.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;

// Message ids, needed where a test checks the order or number of frames and not their content.
constexpr std::int64_t kGridGold = 3004;
constexpr std::int64_t kGridDiamond = 3005;
constexpr std::int64_t kGridTurn = 3009;
constexpr std::int64_t kDiceInfo = 3003;
constexpr std::int64_t kDiceResult = 3001;

// The cell named by a grid message of the roll; none for other messages.
std::optional<int> CellOf(const Frame& frame) {
    // The cast gives null for a message of another type, so the kinds are tried one after the
    // other.
    if (auto* gold = dynamic_cast<const KORVAN_SC_GRID_GOLD_PROTO*>(frame.message.get())) {
        return gold->grid_id();
    }
    if (auto* diamond = dynamic_cast<const KORVAN_SC_GRID_DIAMOND_PROTO*>(frame.message.get())) {
        return diamond->grid_id();
    }
    if (auto* lap = dynamic_cast<const KORVAN_SC_GRID_TURN_PROTO*>(frame.message.get())) {
        return lap->grid_id();
    }
    return std::nullopt;
}

// The path as the client builds it: the cells in the order of their first message.
std::vector<int> PathOf(const Answers& roll) {
    std::vector<int> path;
    for (const Frame& frame : roll.frames) {
        std::optional<int> cell = CellOf(frame);
        // Cell 1 can be named twice in a row, by its gain and by the lap message, and must count
        // once. The price is that a real second visit in the same roll is dropped as well, so this
        // suits only rolls shorter than the board.
        if (cell && std::find(path.begin(), path.end(), *cell) == path.end()) {
            path.push_back(*cell);
        }
    }
    return path;
}

class RollTest : public DevServerTest {
  protected:
    RollTest() {
        // Twelve cells: more than any roll of 6 x 1, so no cell is named twice in a roll.
        tables.maps =
            MapRows(1, {kStartCell, kGoldCell, kDiamondCell, kPlainCell, kGoldCell, kDiamondCell,
                        kPlainCell, kGoldCell, kPlainCell, kDiamondCell, kPlainCell, kGoldCell});
    }
};

// Keeps its own cell, gold and diamond count beside the server's over twenty rolls. Every message
// must agree with them along the way, and the saved player at the end.
TEST_F(RollTest, EveryCellEnteredIsNamedInPathOrderWithItsGainAndTheTotalsAddUp) {
    Start();
    NewPlayer();
    int cell = 1;
    int gold = rules.startGold;
    int diamond = rules.startDiamond;
    for (int roll = 0; roll < 20; ++roll) {
        Answers answers = Roll();
        // One step at least, followed by the two closing messages; it also keeps the index of the
        // last but one in range.
        ASSERT_GE(answers.frames.size(), 3u);
        // The dice stock, then the result, close the roll.
        const auto ids = answers.Ids();
        EXPECT_EQ(ids[ids.size() - 2], kDiceInfo);
        EXPECT_EQ(ids.back(), kDiceResult);
        auto result = answers.One<KORVAN_SC_DICE_PROTO>();
        EXPECT_EQ(result.errCode(), 0);
        ASSERT_GE(result.point(), 1);
        ASSERT_LE(result.point(), 6);
        EXPECT_EQ(result.num(), 1);

        std::vector<int> expected;
        for (int step = 0; step < result.point(); ++step) {
            // Cells count from 1 to 12, so the remainder is taken before adding 1: 11 gives 12 and
            // 12 gives 1.
            cell = cell % 12 + 1;
            expected.push_back(cell);
        }
        ASSERT_EQ(PathOf(answers), expected) << "roll " << roll;

        // Each gain carries the total the server holds after it, cell by cell.
        for (const Frame& frame : answers.frames) {
            if (auto* g = dynamic_cast<const KORVAN_SC_GRID_GOLD_PROTO*>(frame.message.get())) {
                EXPECT_GT(g->add_gold(), 0);
                gold += g->add_gold();
                EXPECT_EQ(g->gold(), gold);
                // Cell ids start at 1 and the rows at 0. With one map in the table, the row of a
                // cell is its id less one.
                const int eventId =
                    tables.maps[static_cast<std::size_t>(g->grid_id() - 1)].event_id();
                EXPECT_NE(eventId, kDiamondCell);
                if (eventId == kGoldCell) {
                    EXPECT_GE(g->add_gold(), rules.goldCellMin);
                    EXPECT_LE(g->add_gold(), rules.goldCellMax);
                } else {
                    // Gold is also paid on cells that are not gold cells, the start included, but
                    // from the range for passing.
                    EXPECT_GE(g->add_gold(), rules.passGoldMin);
                    EXPECT_LE(g->add_gold(), rules.passGoldMax);
                }
            }
            if (auto* d = dynamic_cast<const KORVAN_SC_GRID_DIAMOND_PROTO*>(frame.message.get())) {
                EXPECT_EQ(tables.maps[static_cast<std::size_t>(d->grid_id() - 1)].event_id(),
                          kDiamondCell);
                diamond += d->add_diamond();
                EXPECT_EQ(d->diamond(), diamond);
            }
        }
        // The clock stands still here, so no die comes back: the first roll (0) leaves one less
        // than the start, the last (19) twenty less.
        EXPECT_EQ(answers.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), rules.startDice - roll - 1);
    }
    const PlayerState player = Player();
    EXPECT_EQ(player.cell, cell);
    EXPECT_EQ(player.gold, gold);
    EXPECT_EQ(player.diamond, diamond);
}

TEST_F(RollTest, PassingCellOneSendsTheNewLapCountAfterItsGain) {
    Start();
    NewPlayer();
    int laps = 0;
    // Two laps are 24 steps, which twelve rolls reach if they average two each. The check after
    // the loop fails if they did not, so the test cannot pass without having seen a lap.
    for (int roll = 0; roll < 12 && laps < 2; ++roll) {
        Answers answers = Roll();
        auto lapsSent = answers.All<KORVAN_SC_GRID_TURN_PROTO>();
        if (lapsSent.empty()) {
            continue;
        }
        ++laps;
        ASSERT_EQ(lapsSent.size(), 1u);
        EXPECT_EQ(lapsSent[0].grid_id(), 1);
        EXPECT_EQ(lapsSent[0].map_turn_num(), laps);
        // Right after the gain of cell 1.
        const auto ids = answers.Ids();
        auto at = std::find(ids.begin(), ids.end(), kGridTurn) - ids.begin();
        ASSERT_GT(at, 0);
        // The frame just before the lap message has to be the gain of cell 1. The check on `at`
        // above keeps this index from going below zero.
        EXPECT_EQ(CellOf(answers.frames[static_cast<std::size_t>(at - 1)]), 1);
        EXPECT_EQ(Player().laps, laps);
    }
    EXPECT_EQ(laps, 2);
}

// The only die is spent by the first roll. The second gets the bare result with code 5, whose
// point and num are absent and not zero, and the player is left as it was.
TEST_F(RollTest, WithoutDiceTheResultIsRefusedWithoutAPoint) {
    rules.startDice = 1;
    Start();
    NewPlayer();
    Roll();
    const PlayerState before = Player();
    Answers refused = Roll();
    ASSERT_THAT(refused.Ids(), ElementsAre(kDiceResult));
    auto result = refused.One<KORVAN_SC_DICE_PROTO>();
    EXPECT_EQ(result.errCode(), 5);
    EXPECT_FALSE(result.HasPoint());
    EXPECT_FALSE(result.HasNum());
    EXPECT_EQ(Player().cell, before.cell);
    EXPECT_EQ(Player().gold, before.gold);
}

TEST_F(RollTest, ABoardWithoutCellsRefusesTheRollAndKeepsTheDie) {
    tables.maps.clear();  // as when the map table failed to load
    Start();
    NewPlayer();
    Answers refused = Roll();
    ASSERT_THAT(refused.Ids(), ElementsAre(kDiceResult));
    // Code 1 tells a missing board apart from code 5 for missing dice, and the die is not taken.
    EXPECT_EQ(refused.One<KORVAN_SC_DICE_PROTO>().errCode(), 1);
    EXPECT_EQ(Player().dice, rules.startDice);
    EXPECT_THAT(logLines.back(), ::testing::HasSubstr("has no cells"));
}

// With a period of 100 seconds counted from the player's creation, a roll at 60 is still refused.
// At 100 one die has come back and is spent at once, which leaves 0 and a full period to wait.
// After 1000 more seconds the stock is 3, not 10, and the roll leaves 2.
TEST_F(RollTest, ADieComesBackForEachRecoveryPeriodUpToTheCap) {
    rules.startDice = 2;
    rules.diceLimit = 3;
    rules.diceRecoverSeconds = 100;
    Start();
    NewPlayer();  // below the cap from the start: the countdown runs
    Roll();
    Roll();
    EXPECT_EQ(Roll().One<KORVAN_SC_DICE_PROTO>().errCode(), 5);

    now += 60;
    // Neither the rolls nor this refusal start the period again; otherwise the 40 seconds below
    // would not complete it.
    EXPECT_EQ(Roll().One<KORVAN_SC_DICE_PROTO>().errCode(), 5);
    now += 40;  // one period since the player was created
    Answers roll = Roll();
    EXPECT_EQ(roll.One<KORVAN_SC_DICE_PROTO>().errCode(), 0);
    auto info = roll.One<KORVAN_SC_DICEINFO_PROTO>();
    EXPECT_EQ(info.dice_num(), 0);
    EXPECT_EQ(info.dice_time(), 100);

    now += 1000;  // ten periods give no more than the cap
    Answers later = Roll();
    EXPECT_EQ(later.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 2);
    // The stock was full, so the countdown begins with this roll and shows a whole period.
    EXPECT_EQ(later.One<KORVAN_SC_DICEINFO_PROTO>().dice_time(), 100);
}

TEST_F(RollTest, AMultiplierMovesThePawnPointTimesNumCells) {
    // The two shares add up to 100, so no roll is left with a multiplier of 1.
    rules.doublePercent = 60;
    rules.triplePercent = 40;
    Start();
    NewPlayer();
    std::map<int, int> seen;
    int cell = 1;
    for (int roll = 0; roll < 10; ++roll) {
        Answers answers = Roll();
        auto result = answers.One<KORVAN_SC_DICE_PROTO>();
        ASSERT_TRUE(result.num() == 2 || result.num() == 3) << result.num();
        ++seen[result.num()];
        const int steps = result.point() * result.num();
        // The cell is counted from 0 for the remainder and from 1 again afterwards. From cell 10,
        // a 6 times 3 is 18 steps: (9 + 18) % 12 + 1 = 4.
        cell = (cell - 1 + steps) % 12 + 1;
        EXPECT_EQ(Player().cell, cell);
        // Every step is a message, also when the path enters a cell twice.
        int named = 0;
        for (const Frame& frame : answers.frames) {
            // Counts the gains alone. The lap message names cell 1 too and would make that step
            // count twice. PathOf() is of no use here, as 18 steps go past the twelve cells.
            named += (frame.msgId == kGridGold || frame.msgId == kGridDiamond) ? 1 : 0;
        }
        EXPECT_EQ(named, steps);
    }
    EXPECT_EQ(seen.size(), 2u);
}

// ---- lap goals and the map change ------------------------------------------

class LapTest : public DevServerTest {
  protected:
    // Map 1 has no gold cells and map 2 has gold everywhere but at its start, so the gains show
    // which map a roll walks. Both maps share one table, told apart by their map id.
    LapTest() {
        // Seven cells: a roll of at most six passes cell 1 once at most.
        tables.maps = MapRows(1, {kStartCell, kPlainCell, kPlainCell, kPlainCell, kPlainCell,
                                  kPlainCell, kPlainCell});
        auto map2 = MapRows(
            2, {kStartCell, kGoldCell, kGoldCell, kGoldCell, kGoldCell, kGoldCell, kGoldCell});
        tables.maps.insert(tables.maps.end(), map2.begin(), map2.end());
    }

    // Rolls until the pawn has done `laps` laps in all; the answer of that roll.
    Answers RollToLap(int laps) {
        // Twenty rolls are at least twenty steps, and two laps of seven cells take fourteen, so
        // the limit leaves room for the laps asked for as long as the dice last. The count starts
        // again from 0 on a new map.
        for (int roll = 0; roll < 20; ++roll) {
            Answers answers = Roll();
            if (Player().laps >= laps) {
                return answers;
            }
        }
        ADD_FAILURE() << "no lap " << laps;
        return {};
    }
};

TEST_F(LapTest, ALapGoalOfDiceIsPaidWhenTheResultWindowClaimsIt) {
    // A goal row holds the lap, the kind of reward and its amount: here 5 dice (kind 3) at lap 1
    // and 2 puzzle pieces (kind 7) at lap 2.
    tables.goals = {GoalRow(1, 3, 5), GoalRow(2, 7, 2)};
    Start();
    NewPlayer();
    RollToLap(1);
    // Read after the roll that ended the lap and before the claim, so the difference of 5 is the
    // goal's alone.
    const int dice = Player().dice;
    Answers paid = Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    EXPECT_EQ(paid.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), dice + 5);
    // Claimed once only.
    EXPECT_TRUE(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames.empty());

    // The second goal pays puzzle pieces.
    RollToLap(2);
    Answers puzzle = Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    EXPECT_EQ(puzzle.One<ACTIVE_SC_ROTARY_PROTO>().puzzle(), 2);
}

// Rewards wait in line and each claim message pays one. The pop-ups of the rolls before the lap
// are claimed as they come, so when the lap is done just two are waiting: the goal's dice (3003),
// then the stop cell's diamonds (2503).
TEST_F(LapTest, TheLapGoalIsClaimedBeforeTheStopCellsRandomEvent) {
    // Every cell, the start too, is a random event of diamonds.
    tables.maps = MapRows(1, std::vector<int>(7, kRandomCell));
    tables.randomEvents = {RandomRow(1, 1, 1, 50, 1)};
    tables.goals = {GoalRow(1, 3, 5)};
    Start();
    NewPlayer();
    for (int roll = 0; roll < 20 && Player().laps == 0; ++roll) {
        Roll();
        if (Player().laps == 0) {
            Send(PLAYERINFO_CS_GET_MONEY_PROTO{});  // the random event's pop-up
        }
    }
    ASSERT_EQ(Player().laps, 1);
    // The client shows the goal's reward before the stop cell's events.
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).Ids(), ElementsAre(3003));
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).Ids(), ElementsAre(2503));
}

// Kind 4 is the cash goal. It sets a flag on the player and puts nothing in the line of claims, so
// the result window has nothing to collect for it.
TEST_F(LapTest, ACashGoalOpensTheGiftCardsInsteadOfAClaim) {
    tables.goals = {GoalRow(1, 4, 0)};
    Start();
    NewPlayer();
    RollToLap(1);
    EXPECT_TRUE(Player().giftCards);
    EXPECT_TRUE(Player().claims.empty());
}

TEST_F(LapTest, TheMapChangesOnceTheLapCountReachesTheMapsOpeningRow) {
    // An opening row holds the map, the laps it needs, and the kind and amount of its reward. Map
    // 1 opens the way after one lap and pays 10 dice; map 2 would need nine laps.
    tables.mapsOpen = {OpeningRow(1, 1, 3, 10), OpeningRow(2, 9, 3, 20)};
    Start();
    NewPlayer();

    // Too early: the same map again.
    Answers early = Send(KORVAN_CS_CHANGE_MAP_PROTO{});
    ASSERT_THAT(early.Ids(), ElementsAre(3002));
    EXPECT_EQ(early.One<KORVAN_SC_MAP_PROTO>().map_id(), 1);

    RollToLap(1);
    Answers change = Send(KORVAN_CS_CHANGE_MAP_PROTO{});
    // A change that succeeds is told by the two messages after the map; the early request above
    // got the map alone.
    ASSERT_THAT(change.Ids(), ElementsAre(3002, 3041, 3032));
    auto map = change.One<KORVAN_SC_MAP_PROTO>();
    EXPECT_EQ(map.map_id(), 2);
    EXPECT_EQ(map.grid_id(), 1);
    EXPECT_EQ(map.map_turn_num(), 0);

    // The next roll walks the new map.
    Answers roll = Roll();
    // From cell 1 a roll of at most six steps stays within cells 2 to 7, which are all gold on map
    // 2. A gain below the gold cell's minimum would mean the pawn still walks map 1.
    for (const auto& gain : roll.All<KORVAN_SC_GRID_GOLD_PROTO>()) {
        EXPECT_GE(gain.add_gold(), rules.goldCellMin);
    }

    // The opening reward of the finished map, once.
    const int dice = Player().dice;
    KORVAN_CS_MAP_REWARD_PROTO claim;
    claim.set_id(1);
    Answers reward = Send(claim);
    EXPECT_EQ(reward.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), dice + 10);
    std::vector<std::pair<int, int>> rows;
    const auto rewardList = reward.One<KORVAN_SC_MAP_REWARD_PROTO>();
    for (const auto& row : rewardList.list()) {
        rows.emplace_back(row.id(), row.is_reward());
    }
    // Each pair is a map's id and whether its reward was taken: map 1 is now marked, map 2 is not.
    EXPECT_THAT(rows, ElementsAre(std::pair(1, 1), std::pair(2, 0)));
    Answers again = Send(claim);
    // A claim that pays nothing is still answered with the list, but without the dice stock.
    EXPECT_THAT(again.Ids(), ElementsAre(3041));
    // A map not finished pays nothing.
    claim.set_id(2);
    EXPECT_THAT(Send(claim).Ids(), ElementsAre(3041));
}

// Each map needs one lap here. The second RollToLap(1) works because the change put the lap count
// back to 0, and with no third map the next change leads back to map 1.
TEST_F(LapTest, AfterTheLastMapTheBoardStartsAgainOnTheFirst) {
    tables.mapsOpen = {OpeningRow(1, 1, 3, 10), OpeningRow(2, 1, 3, 20)};
    Start();
    NewPlayer();
    RollToLap(1);
    EXPECT_EQ(Send(KORVAN_CS_CHANGE_MAP_PROTO{}).One<KORVAN_SC_MAP_PROTO>().map_id(), 2);
    RollToLap(1);
    EXPECT_EQ(Send(KORVAN_CS_CHANGE_MAP_PROTO{}).One<KORVAN_SC_MAP_PROTO>().map_id(), 1);
}

}  // namespace
}  // namespace diceboard::devserver
