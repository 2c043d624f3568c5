// The dev server's side of the debug panel: each command changes its one part of the
// player's state and answers with that part's record; a bad command changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "messages/BUILD.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::IsEmpty;

class TesterTest : public DevServerTest {
  protected:
    TesterTest() {
        OneEventBoard(kPlainCell);
        Start();
        NewPlayer();
    }
    Answers Command(int type, int num) {
        PLAYERINFO_CS_GM_PROTO command;
        command.set_type(type);
        command.set_num(num);
        return Send(command);
    }
};

TEST_F(TesterTest, EachCommandChangesItsPartAndSendsItsRecord) {
    EXPECT_EQ(Command(4, 50000).One<PLAYERINFO_SC_MONEY_PROTO>().pp(), rules.startPP + 50000);
    EXPECT_EQ(Command(5, 700).One<PLAYERINFO_SC_MONEY_PROTO>().amz(), rules.startAMZ + 700);
    EXPECT_EQ(Command(7, 10).One<ACTIVE_SC_ROTARY_PROTO>().puzzle(), 10);
    EXPECT_EQ(Player().puzzle, 10);
    EXPECT_EQ(Command(8, 50).One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), rules.startDice + 50);
    EXPECT_EQ(Command(9, 20).One<ACTIVITY_SC_AD_FREE_PROTO>().ad_free_num(), 20);

    // Videos count as watched ones do: toward the totals and an order's videos.
    ORDER_CS_GET_PROTO get;
    get.set_mold(1);
    get.set_money(10);
    EXPECT_EQ(Send(get).One<ORDER_SC_GET_PROTO>().video(), 0);
    EXPECT_EQ(Command(6, 3).One<ACTIVITY_SC_DATA_PROTO>().total_video(), 3);
    EXPECT_EQ(Send(get).One<ORDER_SC_GET_PROTO>().video(), 3);
}

TEST_F(TesterTest, AnUnknownCommandOrNoAmountChangesNothing) {
    const PlayerState before = Player();
    EXPECT_THAT(Command(3, 10).frames, IsEmpty());
    EXPECT_THAT(Command(4, 0).frames, IsEmpty());
    EXPECT_THAT(Command(8, -5).frames, IsEmpty());
    EXPECT_EQ(Player().pp, before.pp);
    EXPECT_EQ(Player().dice, before.dice);
}

// The console's commands put the server's own events in a tester's hands: the next
// rolls' points, the building's gold offer, a god card landing.
class ConsoleTest : public TesterTest {
  protected:
    ConsoleTest() {
        tables.maps = MapRows(1, {kStartCell, kGoldCell, kPlainCell, kGoldCell, kPlainCell,
                                  kPlainCell, kGoldCell, kGoldCell});
        tables.props = {PropRow(100002, "Boom!")};
        rules.placedProps = 2;  // two of the three plain cells
        Start();
        NewPlayer();
    }
    Answers VideoOf(int placement) { return Send(VideoReport(placement)); }
};

TEST_F(ConsoleTest, SetPointsAreRolledInTheirOrderOnceEachThenTheDiceAreFreeAgain) {
    EXPECT_THAT(Command(10, 5).frames, IsEmpty());
    Command(10, 2);
    EXPECT_THAT(Command(10, 7).frames, IsEmpty());  // not a die's face: not queued
    EXPECT_THAT(Command(10, 0).frames, IsEmpty());

    auto first = Roll().One<KORVAN_SC_DICE_PROTO>();
    EXPECT_EQ(first.point(), 5);
    EXPECT_EQ(first.num(), 1);
    EXPECT_EQ(Player().cell, 6);
    EXPECT_EQ(Roll().One<KORVAN_SC_DICE_PROTO>().point(), 2);
    EXPECT_EQ(Player().cell, 8);
    EXPECT_TRUE(Player().rollPoints.empty());
}

TEST_F(ConsoleTest, TheGoldOfferIsPaidByItsVideoOnceAndARepeatIsRefused) {
    auto offer = Command(11, 800).One<BUILD_SC_GOLD_GET_PROTO>();
    EXPECT_EQ(offer.free_gold(), 800);
    EXPECT_EQ(offer.free_times(), 1);
    const int gold = Player().gold;

    Answers taken = VideoOf(11);
    EXPECT_EQ(taken.One<BUILD_SC_FREE_GOLD_PROTO>().errCode(), 0);
    EXPECT_EQ(taken.One<PLAYERINFO_SC_GOLD_COMMON_PROTO>().gold(), gold + 800);

    Answers again = VideoOf(11);
    EXPECT_NE(again.One<BUILD_SC_FREE_GOLD_PROTO>().errCode(), 0);
    EXPECT_THAT(again.All<PLAYERINFO_SC_GOLD_COMMON_PROTO>(), IsEmpty());
    EXPECT_EQ(Player().gold, gold + 800);
}

TEST_F(ConsoleTest, AGodCardLandsOnTheFirstFreePlainCellAheadAndNoOtherIdIsSent) {
    // Props lie on two of the plain cells 3, 5 and 6: the card skips them and the gold
    // cells.
    const PlayerState player = Player();
    ASSERT_EQ(player.placedProps.size(), 2u);
    int expected = 0;
    for (int cell : {3, 5, 6}) {
        if (!player.placedProps.contains(cell)) {
            expected = cell;
        }
    }
    auto card = Command(12, 100011).One<KORVAN_SC_NEW_PROP_PROTO>();
    EXPECT_EQ(card.grid_id(), expected);
    EXPECT_EQ(card.prop_id(), 100011);
    EXPECT_THAT(Command(12, 100009).frames, IsEmpty());
}

}  // namespace
}  // namespace diceboard::devserver
