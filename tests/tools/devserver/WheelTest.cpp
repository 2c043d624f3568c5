// The bet turntable's draws and the lucky wheel's day: its spins, the free one, the two
// progress boxes and what each payment does to the balances.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// These ids are matched with ElementsAre, which pins the order of the records as well as their
// presence: the wheel's record or the draw comes before the preview, and the balance before the
// added amount.
constexpr std::int64_t kRotary = 7503;
constexpr std::int64_t kMoneyAdd = 7505;
constexpr std::int64_t kDraw = 7506;
constexpr std::int64_t kPreview = 7512;
constexpr std::int64_t kMoney = 2501;

// A mold of 0 leaves the field unset instead of sending a zero.
ACTIVE_CS_EXPECT_MONEY_PROTO Expect(int way, int mold = 0) {
    ACTIVE_CS_EXPECT_MONEY_PROTO expect;
    expect.set_way(way);
    if (mold != 0) {
        expect.set_mold(mold);
    }
    return expect;
}

PLAYERINFO_CS_VIDEO_REWARD_PROTO Video(int placement, std::vector<int> args = {}) {
    return VideoReport(placement, std::move(args));
}

// Server and player are started here with the default tables. A test that swaps a table has to
// call Start() and NewPlayer() again afterwards.
class WheelTest : public DevServerTest {
  protected:
    WheelTest() {
        OneEventBoard(kPlainCell);
        Start();
        NewPlayer();
    }

    // One paid spin: the request, then the free claim or the card's video.
    Answers Spin() {
        Answers asked = Send(Expect(1));
        // The request is what marks a spin as free, so the stored preview is looked at after
        // asking and before paying, because the payment removes it.
        const auto previews = Player().previews;
        const bool free = previews.contains(1) && previews.at(1).freeSpin;
        Answers paid = free ? Send(ACTIVE_CS_ROTARY_PROTO{}) : Send(Video(40));
        // This settles the open claim so that none pile up over several spins. Its answer is left
        // out of the frames returned.
        Send(PLAYERINFO_CS_GET_MONEY_PROTO{});  // the result window's confirmation
        asked.frames.insert(asked.frames.end(), paid.frames.begin(), paid.frames.end());
        return asked;
    }
    // A spin may pay either PP or AMZ. The sum grows by the previewed amount in both cases, so the
    // tests need not know which was drawn.
    int Cash() const { return Player().pp + Player().amz; }
    // The player's account logs in again.
    Answers Login() {
        LOGIN_CS_PROTO login;
        login.set_openid("p1");
        login.set_sid("token");
        login.set_platform("test");
        login.set_cookie(0);
        return Send(login);
    }
};

TEST_F(WheelTest, EveryTurntableDrawIsANumberOfTheTableAndItsCardPaysAMZ) {
    tables.turntable.clear();
    // The numbers are neither in order nor consecutive, so a draw by row position or from a plain
    // range would soon give one that is not in the table.
    for (int number : {1, 20, 14, 9}) {
        tables.turntable.emplace_back();
        tables.turntable.back().set_number(number);
    }
    Start();
    NewPlayer();
    for (int play = 0; play < 8; ++play) {
        Answers asked = Send(Expect(2));
        ASSERT_THAT(asked.Ids(), ElementsAre(kDraw, kPreview));
        EXPECT_THAT((std::vector<int>{1, 20, 14, 9}),
                    Contains(asked.One<ACTIVE_SC_TURNTABLE_PROTO>().id()));
        const auto preview = asked.One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
        EXPECT_EQ(preview.mold(), 2);
        const int before = Player().amz;
        Answers paid = Send(Video(43));
        ASSERT_THAT(paid.Ids(), ElementsAre(kMoney, kMoneyAdd));
        EXPECT_EQ(Player().amz, before + preview.add());
        EXPECT_EQ(paid.One<PLAYERINFO_SC_MONEY_PROTO>().amz(), Player().amz);
        EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());
        // The payment leaves a claim waiting, and the confirmation just sent must have cleared it.
        EXPECT_THAT(Player().claims, IsEmpty());
    }
}

TEST_F(WheelTest, TheDaysFirstSpinIsFreeAndCountsOnTheWheelsRecordBeforeItsPreview) {
    Answers first = Send(Expect(1));
    ASSERT_THAT(first.Ids(), ElementsAre(kRotary, kPreview));
    const auto record = first.One<ACTIVE_SC_ROTARY_PROTO>();
    // The spin is counted and the free one used up when it is asked for, before anything is paid.
    EXPECT_EQ(record.rotary(), 1);
    EXPECT_EQ(record.daily_free_rotary(), 0);
    const auto preview = first.One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
    EXPECT_THAT((std::vector<int>{1, 2}), Contains(preview.mold()));

    const int before = Cash();
    Answers paid = Send(ACTIVE_CS_ROTARY_PROTO{});
    ASSERT_THAT(paid.Ids(), ElementsAre(kMoney, kMoneyAdd));
    EXPECT_EQ(paid.One<ACTIVE_SC_MONEY_ADD_PROTO>().mold(), preview.mold());
    EXPECT_EQ(Cash(), before + preview.add());
    EXPECT_FALSE(Player().previews.contains(1));
    // Paid once: a second free claim and the card's video pay nothing.
    EXPECT_THAT(Send(ACTIVE_CS_ROTARY_PROTO{}).frames, IsEmpty());
    EXPECT_THAT(Send(Video(40)).frames, IsEmpty());
    EXPECT_EQ(Cash(), before + preview.add());
}

TEST_F(WheelTest, LaterSpinsArePaidByTheCardsVideoNotAsFreeSpins) {
    Spin();
    Answers second = Send(Expect(1));
    EXPECT_EQ(second.One<ACTIVE_SC_ROTARY_PROTO>().rotary(), 2);
    EXPECT_EQ(second.One<ACTIVE_SC_ROTARY_PROTO>().daily_free_rotary(), 0);
    // The refused free claim must leave the preview in place, as the video below still pays it.
    EXPECT_THAT(Send(ACTIVE_CS_ROTARY_PROTO{}).frames, IsEmpty());
    const int before = Cash();
    Answers paid = Send(Video(40));
    ASSERT_THAT(paid.Ids(), ElementsAre(kMoney, kMoneyAdd));
    EXPECT_EQ(Cash(), before + second.One<ACTIVE_SC_EXPECT_MONEY_PROTO>().add());
    // Spin() confirmed the first payment, so the single claim left belongs to this one.
    ASSERT_EQ(Player().claims.size(), 1u);  // the result window's confirmation to come
}

TEST_F(WheelTest, TheBoxesOpenAtThreeAndSevenSpinsOnceEach) {
    struct Step {
        int spinsBefore;  // spins made before the claim
        int box;
        bool paid;
    };
    // Each box is tried just below its threshold, at it, and once more after it was paid. Box 2 is
    // also tried at three spins, where only box 1 opens.
    const std::vector<Step> steps = {
        {2, 1, false}, {3, 1, true}, {3, 1, false}, {3, 2, false},
        {6, 2, false}, {7, 2, true}, {7, 2, false},
    };
    int spins = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("box " + std::to_string(step.box) + " at " + std::to_string(step.spinsBefore));
        // spins carries over between steps, so only the difference is played: two spins, then one
        // more, then three, then one.
        for (; spins < step.spinsBefore; ++spins) {
            Spin();
        }
        const int pieces = Player().puzzle;
        // The preview comes even for a box that is closed or already taken. The refusal is made
        // when the video is reported.
        auto preview = Send(Expect(5, step.box)).One<ACTIVE_SC_EXPECT_MONEY_PROTO>();
        EXPECT_EQ(preview.mold(), 7);
        Answers paid = Send(Video(51, {step.box}));
        if (!step.paid) {
            EXPECT_THAT(paid.frames, IsEmpty());
            EXPECT_EQ(Player().puzzle, pieces);
            continue;
        }
        ASSERT_THAT(paid.Ids(), ElementsAre(kRotary, kMoneyAdd));
        const auto record = paid.One<ACTIVE_SC_ROTARY_PROTO>();
        EXPECT_EQ(step.box == 1 ? record.progress_1() : record.progress_2(), 1);
        EXPECT_EQ(Player().puzzle, pieces + preview.add());
        EXPECT_EQ(record.puzzle(), Player().puzzle);
        Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    }
}

TEST_F(WheelTest, ABoxWithoutItsPuzzlePreviewOrOfNoNumberPaysNothing) {
    // Seven spins are enough for both boxes, so the refusals below cannot come from the spin
    // count.
    for (int spin = 0; spin < 7; ++spin) {
        Spin();
    }
    EXPECT_THAT(Send(Video(51, {1})).frames, IsEmpty());  // no preview asked for
    Send(Expect(1));  // the wheel's own cash preview is not the box's
    EXPECT_THAT(Send(Video(51, {1})).frames, IsEmpty());
    // Now a box preview is waiting, which leaves the box number, 3 or none at all, as the reason
    // to refuse.
    Send(Expect(5, 1));
    EXPECT_THAT(Send(Video(51, {3})).frames, IsEmpty());
    EXPECT_THAT(Send(Video(51)).frames, IsEmpty());
    EXPECT_EQ(Player().puzzle, 0);
}

TEST_F(WheelTest, ANewDayBringsTheFreeSpinBackAndStartsTheCountAgain) {
    for (int spin = 0; spin < 3; ++spin) {
        Spin();
    }
    // Three spins open box 1, so the old day ends with a count of 3, one box taken and one puzzle
    // piece. The login record must reset the first two and keep the piece.
    Send(Expect(5, 1));
    Send(Video(51, {1}));
    now += 24 * 60 * 60;
    Answers login = Login();
    const auto record = login.One<ACTIVE_SC_ROTARY_PROTO>();
    EXPECT_EQ(record.rotary(), 0);
    EXPECT_EQ(record.daily_free_rotary(), 1);
    EXPECT_EQ(record.progress_1(), 0);
    EXPECT_EQ(record.puzzle(), 1);  // the pieces stay
    // The record only announces the free spin. The next request has to mark its preview as free,
    // or the free claim would not pay it.
    Send(Expect(1));
    ASSERT_TRUE(Player().previews.contains(1));
    EXPECT_TRUE(Player().previews.at(1).freeSpin);
}

}  // namespace
}  // namespace diceboard::devserver
