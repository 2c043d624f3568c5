// The dev server's side of the slot machine and the game room: the jackpot and best win,
// the draw beside the preview, the videos that pay each and the claims after them, with
// the balances the server keeps.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/LOGIN.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::Contains;
using ::testing::IsEmpty;

// Asks for a preview: way 3 is the slot machine and way 4 the game room. A mold of 0 means none
// was chosen, and the field is then left out of the message instead of being sent as 0.
ACTIVE_CS_EXPECT_MONEY_PROTO Expect(int way, int mold = 0) {
    ACTIVE_CS_EXPECT_MONEY_PROTO expect;
    expect.set_way(way);
    if (mold != 0) {
        expect.set_mold(mold);
    }
    return expect;
}

// The report of a watched video. In these tests placement 44 pays the slot's preview and 45 the
// game room's.
PLAYERINFO_CS_VIDEO_REWARD_PROTO Video(int placement) {
    return VideoReport(placement);
}

// One row of the strip table: a symbol for each of the three reels, so a reel's strip is read down
// a column of the rows.
TigerListDB Strip(int one, int two, int three) {
    TigerListDB row;
    row.set_list_1(one);
    row.set_list_2(two);
    row.set_list_3(three);
    return row;
}

class MiniGameTest : public DevServerTest {
  protected:
    // Tables and rules are filled in before Start(). The player is left to each test, because the
    // first one checks the very messages that creating a player brings.
    MiniGameTest() {
        tables.tigerList = {Strip(1, 3, 5), Strip(2, 7, 1), Strip(3, 1, 8)};
        rules.slotJackpot = 64000;
        OneEventBoard(kPlainCell);
        Start();
    }
    // The balance of a preview's kind.
    int Balance(int mold) { return mold == 1 ? Player().pp : Player().amz; }
};

TEST_F(MiniGameTest, TheStartShowsTheJackpotAndNoBestWinBeforeTheFirst) {
    Answers start = NewPlayer();
    EXPECT_EQ(start.One<ACTIVE_SC_TIGER_JACKPOT_PROTO>().jackpot(), 64000);
    EXPECT_THAT(start.All<ACTIVE_SC_TIGER_MAX_PROTO>(), IsEmpty());
}

TEST_F(MiniGameTest, ASlotSpinDrawsFromTheStripsAndItsVideoPaysThePreview) {
    NewPlayer();
    Answers spin = Send(Expect(3));
    // The draw comes first (7508), then the preview of what it pays (7512).
    ASSERT_THAT(spin.Ids(), ::testing::ElementsAre(7508, 7512));
    auto reels = spin.One<ACTIVE_SC_TIGER_PROTO>();
    // The values are the columns of the rows set in the constructor: the first reel can show 1, 2
    // or 3, the second 3, 7 or 1, the third 5, 1 or 8. Each reel is checked by itself, as the
    // three need not come from one row.
    EXPECT_THAT((std::vector<int>{1, 2, 3}), Contains(reels.one()));
    EXPECT_THAT((std::vector<int>{3, 7, 1}), Contains(reels.two()));
    EXPECT_THAT((std::vector<int>{5, 1, 8}), Contains(reels.three()));
    auto preview = spin.One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_GT(preview.add(), 0);
    // Taken after the spin, so the later difference is what the video paid and not something the
    // spin added.
    const int before = Balance(preview.mold());

    // Another source's video pays nothing; the slot's pays once, and is its best win.
    EXPECT_THAT(Send(Video(45)).frames, IsEmpty());
    Answers paid = Send(Video(44));
    EXPECT_EQ(paid.One<ACTIVE_SC_MONEY_ADD_PROTO>().add(), preview.add());
    auto best = paid.One<ACTIVE_SC_TIGER_MAX_PROTO>();
    EXPECT_EQ(best.name(), "p1");
    // The best win travels in the amz field whichever balance the preview was for, so it is
    // compared with the amount and not with Balance().
    EXPECT_EQ(best.amz(), preview.add());
    EXPECT_EQ(Balance(preview.mold()), before + preview.add());
    EXPECT_THAT(Send(Video(44)).frames, IsEmpty());
    // The result window's confirmation claims nothing more.
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());
    EXPECT_EQ(Balance(preview.mold()), before + preview.add());
}

// Repeats the rule the server keeps: a win is announced when it is strictly above the best so far,
// and an equal one is passed over. Wins of 50, 30 and 80, for example, would be announced at 50
// and 80 and leave 80 as the best.
TEST_F(MiniGameTest, OnlyABetterWinIsAnnouncedAndTheBestComesWithTheNextStart) {
    NewPlayer();
    int best = 0;
    for (int i = 0; i < 6; ++i) {
        const int add = Send(Expect(3)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>().add();
        Answers paid = Send(Video(44));
        if (add > best) {
            ASSERT_EQ(paid.All<ACTIVE_SC_TIGER_MAX_PROTO>().size(), 1u);
            EXPECT_EQ(paid.One<ACTIVE_SC_TIGER_MAX_PROTO>().amz(), add);
            best = add;
        } else {
            EXPECT_THAT(paid.All<ACTIVE_SC_TIGER_MAX_PROTO>(), IsEmpty());
        }
    }
    EXPECT_EQ(Player().slotBest, best);

    // A second connection logging in to the same account. The player exists by now, so the login
    // itself brings the start messages, without a creation.
    GameServer::Connection again;
    LOGIN_CS_PROTO login;
    login.set_openid("p1");
    login.set_sid("token");
    login.set_platform("test");
    login.set_cookie(1);
    Answers start = Send(again, login);
    EXPECT_EQ(start.One<ACTIVE_SC_TIGER_MAX_PROTO>().amz(), best);
}

// Runs both kinds on one player, mold 1 paid to pp and mold 2 to amz. Each round ends with nothing
// left to claim, so the second starts clean.
TEST_F(MiniGameTest, TheGameRoomsKindIsPaidByItsVideo) {
    NewPlayer();
    for (int mold : {1, 2}) {
        SCOPED_TRACE(mold);
        Answers answer = Send(Expect(4, mold));
        ASSERT_THAT(answer.Ids(), ::testing::ElementsAre(7512));
        auto preview = answer.One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
        EXPECT_GT(preview.add(), 0);
        const int before = Balance(preview.mold());
        EXPECT_THAT(Send(Video(44)).frames, IsEmpty());  // the slot's placement pays not
        EXPECT_EQ(Send(Video(45)).One<ACTIVE_SC_MONEY_ADD_PROTO>().add(), preview.add());
        EXPECT_EQ(Balance(preview.mold()), before + preview.add());
        EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());
    }
}

// The videos come in the reverse order of the previews. If the server kept a single waiting
// preview, or paid the oldest first, the amounts would be swapped or one would be missing; the
// last two reports show that both were used up.
TEST_F(MiniGameTest, TwoWindowsWaitingAtOnceArePaidEachTheirOwnPreview) {
    NewPlayer();
    auto slot = Send(Expect(3)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    auto room = Send(Expect(4, 2)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_EQ(Send(Video(45)).One<ACTIVE_SC_MONEY_ADD_PROTO>().add(), room.add());
    EXPECT_EQ(Send(Video(44)).One<ACTIVE_SC_MONEY_ADD_PROTO>().add(), slot.add());
    EXPECT_THAT(Send(Video(44)).frames, IsEmpty());
    EXPECT_THAT(Send(Video(45)).frames, IsEmpty());
}

}  // namespace
}  // namespace diceboard::devserver
