/*
 * Checks the TableLookup functions on small row lists built in memory, so no table file is read.
 * The tests cover hits and misses, and for several lookups also duplicate keys, empty tables or
 * values at the edge of a range. Where many inputs share one check they stand in a list of cases,
 * and SCOPED_TRACE names the failing input.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "config/TableLookup.h"

namespace diceboard {
namespace {

GoalDB Goal(int goal, int prop) {
    GoalDB row;
    row.set_goal(goal);
    row.set_prop(prop);
    return row;
}

// Reduces rows to their goal numbers, in the same order, so that results compare as plain int
// vectors.
std::vector<int> GoalsOf(const std::vector<GoalDB>& rows) {
    std::vector<int> goals;
    for (const GoalDB& g : rows) {
        goals.push_back(g.goal());
    }
    return goals;
}

TEST(TableLookupTest, LapGoals) {
    const std::vector<GoalDB> rows = {Goal(3, 3), Goal(5, 4), Goal(10, 7)};
    struct Case {
        int lap;
        std::vector<int> next;
    };
    // A goal equal to the lap counts as passed: lap 3 gives 5 and 10, no longer 3. At most two
    // goals come back, one is left at lap 9, and none from lap 10 on.
    const std::vector<Case> cases = {
        {0, {3, 5}}, {2, {3, 5}}, {3, {5, 10}}, {5, {10}}, {9, {10}}, {10, {}}, {40, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lap);
        EXPECT_EQ(GoalsOf(TableLookup::NextGoals(rows, c.lap)), c.next);
    }
    // The second goal is the first later row above the first, not the next row.
    const std::vector<GoalDB> unordered = {Goal(4, 1), Goal(2, 1), Goal(6, 1)};
    // From lap 3 the first goal is 4; the row with 2 is skipped because it is not above 4, and 6
    // follows.
    EXPECT_EQ(GoalsOf(TableLookup::NextGoals(unordered, 3)), (std::vector<int>{4, 6}));

    // GoalOfLap needs an exact match: lap 5 finds its row, while lap 4 lies between two goals and
    // finds nothing.
    ASSERT_TRUE(TableLookup::GoalOfLap(rows, 5));
    EXPECT_EQ(TableLookup::GoalOfLap(rows, 5)->prop(), 4);
    EXPECT_FALSE(TableLookup::GoalOfLap(rows, 4));
    // When two rows carry the same goal, the earlier one is returned, here the one with prop 1.
    const std::vector<GoalDB> twice = {Goal(5, 1), Goal(5, 2)};
    EXPECT_EQ(TableLookup::GoalOfLap(twice, 5)->prop(), 1);

    // The argument stands at indexes 1 and 3, after a fixed 3, and the other of 4 and 5 stands
    // between them.
    EXPECT_EQ(TableLookup::GiftCardFaces(4), (std::array<int, 4>{3, 4, 5, 4}));
    EXPECT_EQ(TableLookup::GiftCardFaces(5), (std::array<int, 4>{3, 5, 4, 5}));
}

TEST(TableLookupTest, MapChangeIgnoresTheRowsMap) {
    MapsOpenDB first;
    first.set_map(1);
    first.set_group(5);
    MapsOpenDB other;
    other.set_map(7);
    other.set_group(8);
    const std::vector<MapsOpenDB> rows = {first, other};
    // Group 8 alone selects the second row, whose map is 7. Group 6 is in neither row, so the
    // result is empty.
    ASSERT_TRUE(TableLookup::MapChange(rows, 8));
    EXPECT_EQ(TableLookup::MapChange(rows, 8)->map(), 7);
    EXPECT_FALSE(TableLookup::MapChange(rows, 6));
}

TEST(TableLookupTest, EventsByIdAndByPosition) {
    std::vector<EventDB> rows;
    // Ids 1 to 9 equal the one-based positions, so both lookups agree until two rows are swapped
    // below.
    for (int id = 1; id <= 9; ++id) {
        EventDB row;
        row.set_id(id);
        row.set_shock(id % 2);
        rows.push_back(row);
    }
    EXPECT_EQ(TableLookup::EventById(rows, 4)->id(), 4);
    EXPECT_EQ(TableLookup::EventAtPosition(rows, 4)->id(), 4);
    // 0 and 10 lie just outside both ranges. Position 0 has to give an empty result, as it would
    // otherwise mean index -1.
    EXPECT_FALSE(TableLookup::EventById(rows, 0));
    EXPECT_FALSE(TableLookup::EventAtPosition(rows, 0));
    EXPECT_FALSE(TableLookup::EventAtPosition(rows, 10));
    EXPECT_FALSE(TableLookup::EventById(rows, 10));

    // By position the row's own id does not matter.
    std::swap(rows[2], rows[3]);
    // After the swap index 2 holds id 4, so position 3 yields id 4, while the search by id still
    // finds id 3 one row later.
    EXPECT_EQ(TableLookup::EventAtPosition(rows, 3)->id(), 4);
    EXPECT_EQ(TableLookup::EventById(rows, 3)->id(), 3);
}

TEST(TableLookupTest, FirstRowOfAKeyWins) {
    PropDB a;
    a.set_prop_id(100002);
    a.set_name("first");
    // The copy keeps prop_id 100002, so only the name shows which of the two rows was returned.
    PropDB b = a;
    b.set_name("second");
    EXPECT_EQ(TableLookup::Prop({a, b}, 100002)->name(), "first");
    EXPECT_FALSE(TableLookup::Prop({a, b}, 100003));

    AddPlaceDB p1;
    p1.set_id(39);
    p1.set_money(1);
    AddPlaceDB p2;
    // Shares id 39 with p1 but sets no money, so the 1 expected below comes from p1.
    p2.set_id(39);
    EXPECT_EQ(TableLookup::Placement({p1, p2}, 39)->money(), 1);

    RandomEventDB r;
    r.set_key(4);
    r.set_num(30);
    EXPECT_EQ(TableLookup::RandomEvent({r}, 4)->num(), 30);
    EXPECT_FALSE(TableLookup::RandomEvent({r}, 1));

    BuildingDB level;
    level.set_id(3);
    level.set_icon(2);
    EXPECT_EQ(TableLookup::Building({level}, 3)->icon(), 2);
}

TEST(TableLookupTest, ThePawnChoicePutsTheCurrentPawnFirst) {
    std::vector<RoleDB> rows;
    for (int id : {1, 2, 3, 4, 5}) {
        RoleDB role;
        role.set_id(id);
        rows.push_back(role);
    }
    auto ids = [](const std::vector<RoleDB>& order) {
        std::vector<int> out;
        for (const RoleDB& r : order) {
            out.push_back(r.id());
        }
        return out;
    };
    // The current pawn moves to the front and the others keep their table order: 4, then 1, 2, 3,
    // 5.
    EXPECT_EQ(ids(TableLookup::RoleChoiceOrder(rows, 4)), (std::vector<int>{4, 1, 2, 3, 5}));
    EXPECT_EQ(ids(TableLookup::RoleChoiceOrder(rows, 1)), (std::vector<int>{1, 2, 3, 4, 5}));
    // No row has id 9, so nothing moves and the table order comes back unchanged.
    EXPECT_EQ(ids(TableLookup::RoleChoiceOrder(rows, 9)), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(ids(rows), (std::vector<int>{1, 2, 3, 4, 5}));  // the table keeps its order
}

TEST(TableLookupTest, TutorialStepsRedirectOnce) {
    // The key is the step that is looked up, mainId is the key of the step shown in its place, and
    // id only tells the rows apart in the expectations.
    auto step = [](int id, int key, int mainId) {
        GuideDB row;
        row.set_id(id);
        row.set_key(key);
        row.set_mainId(mainId);
        return row;
    };
    // Step 5 shows step 3; step 3 points on to 1, which is not followed.
    const std::vector<GuideDB> rows = {step(10, 3, 1), step(20, 5, 3), step(30, 1, 1),
                                       step(40, 6, 8), step(50, 3, 3)};
    struct Case {
        int step;
        std::optional<int> shownId;
    };
    // Step 5 leads to key 3, whose first row is id 10 rather than the later id 50. Step 3 leads to
    // key 1, which is id 30, and step 1 leads to itself. Step 6 points at 8, which no row has, and
    // step 7 has no row, so both give nothing.
    const std::vector<Case> cases = {
        {5, 10}, {3, 30}, {1, 30}, {6, std::nullopt}, {7, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        auto row = TableLookup::GuideStep(rows, c.step);
        // Ends the test on a mismatch, so that a present row below implies a present shownId and
        // dereferencing it is valid.
        ASSERT_EQ(row.has_value(), c.shownId.has_value());
        if (row) {
            EXPECT_EQ(row->id(), *c.shownId);
        }
    }
}

TEST(TableLookupTest, RewardSteps) {
    std::vector<OrderAdNumDB> rows;
    for (int step : {10, 20, 50}) {
        OrderAdNumDB row;
        row.set_condition(step);
        rows.push_back(row);
    }
    struct Case {
        std::int64_t cents;
        int step;
    };
    // The amount is in cents and the steps in whole units. The result is the first step strictly
    // above the amount: 1999 cents is still below 20, while exactly 2000 moves on to 50. From 5000
    // on the last step stays, and negative amounts get the first. The last case does not fit in 32
    // bits.
    const std::vector<Case> cases = {
        {1999, 20},
        {2000, 50},
        {6000, 50},
        {5000, 50},
        {500, 10},
        {0, 10},
        {-250, 10},
        {999, 10},
        {1000, 20},
        {4999, 50},
        {std::int64_t{1} << 40, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cents);
        EXPECT_EQ(TableLookup::RewardStep(rows, c.cents), c.step);
    }
    // With no rows there is no last step to fall back on, so the result is empty.
    EXPECT_FALSE(TableLookup::RewardStep({}, 1999));
}

TEST(TableLookupTest, ReelsStopAtTheFirstOccurrenceOfTheirSymbol) {
    std::vector<TigerListDB> rows;
    for (int i = 0; i < 10; ++i) {
        TigerListDB row;
        row.set_list_1(i + 1);
        row.set_list_2(10 - i);
        row.set_list_3(i % 5);  // every symbol twice
        rows.push_back(row);
    }
    struct Case {
        int reel, symbol;
        std::optional<std::size_t> stop;
    };
    // Stops are zero-based row indexes. Reel 2 runs from 10 down to 1, so symbol 1 stops at 9.
    // Symbol 3 stands at rows 3 and 8 of reel 3, and the first wins. Symbols 11 and 5 are not on
    // their reels, and there is no reel 4.
    const std::vector<Case> cases = {
        {1, 1, 0},
        {1, 10, 9},
        {2, 1, 9},
        {2, 10, 0},
        {3, 3, 3},
        {3, 0, 0},
        {1, 11, std::nullopt},
        {3, 5, std::nullopt},
        {4, 1, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reel " << c.reel << " symbol " << c.symbol);
        EXPECT_EQ(TableLookup::SlotStop(rows, c.reel, c.symbol), c.stop);
    }
    for (int reel = 1; reel <= 3; ++reel) {
        EXPECT_EQ(TableLookup::SlotStrip(rows, reel).size(), 10u);
    }
    EXPECT_EQ(TableLookup::SlotStrip(rows, 2).front(), 10);
}

TEST(TableLookupTest, TheTurntableRestsOnTheResultSector) {
    const std::vector<int> numbers = {3, 9, 1, 22, 6, 17, 17, 4};
    std::vector<TurntableDB> rows;
    for (int n : numbers) {
        TurntableDB row;
        row.set_number(n);
        rows.push_back(row);
    }
    struct Case {
        int result;
        std::optional<TurntableStop> stop;
    };
    // The first number of a stop is the sector index and the second is 360 less 15 per index: 17
    // is first found at index 5, giving 360 - 75 = 285, and index 7 gives 255. The second 17, at
    // index 6, is not used. 18 is on no sector.
    const std::vector<Case> cases = {
        {17, TurntableStop{5, 285, 17}},
        {3, TurntableStop{0, 360, 3}},
        {4, TurntableStop{7, 255, 4}},
        {18, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        EXPECT_EQ(TableLookup::TurntableRest(rows, c.result), c.stop);
    }
}

}  // namespace
}  // namespace diceboard
