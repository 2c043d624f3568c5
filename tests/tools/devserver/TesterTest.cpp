// The dev server's side of the debug panel: each command changes its one part of the
// player's state and answers with that part's record; a bad command changes nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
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

}  // namespace
}  // namespace diceboard::devserver
