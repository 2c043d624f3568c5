// The server's side of the daily features: the records after the login, the piggy bank
// emptied once its wait is over, privileges granted by their videos, the clock-in with
// its video condition and one a day, the ladder's rewards paid once each and the tickets
// spent on skipped videos.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// In seconds. Added to the test's clock it reaches the next day from any time of day.
constexpr std::int64_t kDay = 86400;

// An arg of 0 means that the report has no argument, so a zero itself cannot be sent through this
// helper.
PLAYERINFO_CS_VIDEO_REWARD_PROTO Video(int placement, int type = 3, int arg = 0) {
    return VideoReport(placement, arg != 0 ? std::vector<int>{arg} : std::vector<int>{}, type);
}

// The server is started and the player logged in before a test's body runs, so rules or tables
// changed in a body come after the start. Tests move time by adding to the clock.
class DailyTest : public DevServerTest {
  protected:
    DailyTest() {
        // The one timed privilege, 1800 seconds long, which the test of the privilege videos
        // relies on. It has to be in the table before the server starts.
        ActivityPrivilegeDB timed;
        timed.set_id(2);
        timed.set_type(2);
        timed.set_time(1800);
        tables.privileges = {timed};
        OneEventBoard(kPlainCell);
        Start();
        start = NewPlayer();
    }
    // The answers to the login, kept because the first records are sent only there.
    Answers start;
    // Default values that the expected numbers are taken from. They match as long as the server
    // runs on the same defaults.
    DailyRules daily;
};

TEST_F(DailyTest, TheLoginCarriesEachDailyRecord) {
    auto piggy = start.One<ACTIVITY_SC_PIGGY_PROTO>();
    EXPECT_EQ(piggy.pp_piggy(), daily.piggyStartPP);
    EXPECT_EQ(piggy.amz_piggy(), daily.piggyStartAMZ);
    // 1 means that the wait is still running; the heartbeat test shows 0 once the bank may be
    // emptied.
    EXPECT_EQ(piggy.piggy_get(), 1);
    EXPECT_EQ(piggy.piggy_time(), daily.piggySeconds);
    auto privilege = start.One<ACTIVITY_SC_PRIVILEGE_PROTO>();
    EXPECT_EQ(privilege.gold_master_num(), daily.goldMasterUses);
    auto clock = start.One<ACTIVITY_SC_CLOCK_PROTO>();
    EXPECT_EQ(clock.clock_in(), 0);
    EXPECT_EQ(clock.today_clock(), 0);
    EXPECT_EQ(start.One<ACTIVITY_SC_DATA_PROTO>().daily_video(), 0);
    auto tickets = start.One<ACTIVITY_SC_AD_FREE_PROTO>();
    // Ends the test on a wrong length, since the next line reads the third row.
    ASSERT_EQ(tickets.reward_list().size(), daily.ladder.size());
    EXPECT_EQ(tickets.reward_list()[2].condition(), daily.ladder[2]);
    EXPECT_EQ(tickets.ad_free_dice(), 0);
}

TEST_F(DailyTest, ASeasonedAccountStartsWithTheLaddersThirdColumnOpen) {
    // The field is absent for a new player, not merely zero.
    EXPECT_FALSE(start.One<ACTIVITY_SC_AD_FREE_PROTO>().HasUnlock()) << "p1 is a new player";
    GameServer::Connection other;
    // The prefix in the account's name is what makes it seasoned; it logs in on its own connection
    // beside p1.
    Answers seasoned = NewPlayer(other, std::string(rules.seasonedPrefix) + "ann");
    auto tickets = seasoned.One<ACTIVITY_SC_AD_FREE_PROTO>();
    EXPECT_EQ(tickets.unlock(), 1);
    EXPECT_EQ(tickets.ad_free_dice(), rules.seasonedRolls);
    EXPECT_EQ(seasoned.One<KORVAN_SC_MAP_PROTO>().map_turn_num(), rules.seasonedLaps);
    // The first row is reached: its third reward is paid, and the record stays unlocked.
    ACTIVITY_CS_AD_BUY_PROTO buy;
    buy.set_ad_free_id(1);
    Answers paid = Send(other, buy);
    // One reward and no more, although the account's rolls were given to it and not played.
    EXPECT_EQ(paid.All<ACTIVE_SC_MONEY_ADD_PROTO>().size(), 1u);
    EXPECT_EQ(paid.One<ACTIVITY_SC_AD_FREE_PROTO>().unlock(), 1);
}

TEST_F(DailyTest, ThePiggyBankIsEmptiedOnlyOnceItsWaitIsOverAndPaysTheBalances) {
    Roll();
    Roll();
    // Too early, the request is answered with the bank's record alone, so the client can correct
    // its display, and the balance stays.
    Answers early = Send(ACTIVITY_CS_PIGGY_GET_PROTO{});
    EXPECT_THAT(early.Ids(), ElementsAre(6009));
    EXPECT_EQ(Player().pp, rules.startPP);

    now += daily.piggySeconds;
    Answers paid = Send(ACTIVITY_CS_PIGGY_GET_PROTO{});
    // The new balance, then the amounts paid out, then the bank's fresh record.
    EXPECT_THAT(paid.Ids(), ElementsAre(2501, 6012, 6009));
    // Only the pp part grows with rolls. With 100 at the start and 5 a roll, two rolls make 110;
    // the amz part is paid out as it began.
    const int saved = daily.piggyStartPP + 2 * daily.piggyPerRoll;  // each roll saved some
    EXPECT_EQ(paid.One<ACTIVITY_SC_PIGGY_GET_PROTO>().pp(), saved);
    EXPECT_EQ(paid.One<ACTIVITY_SC_PIGGY_GET_PROTO>().amz(), daily.piggyStartAMZ);
    EXPECT_EQ(Player().pp, rules.startPP + saved);
    EXPECT_EQ(Player().amz, rules.startAMZ + daily.piggyStartAMZ);
    auto emptied = paid.One<ACTIVITY_SC_PIGGY_PROTO>();
    EXPECT_EQ(emptied.pp_piggy(), 0);
    // Back to 1: emptying starts the next wait at once.
    EXPECT_EQ(emptied.piggy_get(), 1);
    // Its result window's confirm is the empty claim, and it pays nothing more.
    EXPECT_THAT(Send(PLAYERINFO_CS_GET_MONEY_PROTO{}).frames, IsEmpty());
    EXPECT_EQ(Player().pp, rules.startPP + saved);
}

TEST_F(DailyTest, TheHeartbeatTellsOnceThatThePiggyBankMayBeEmptied) {
    // The client counts the wait down itself but may empty the bank only on the server's
    // word: the first heartbeat after the wait carries a record that says so, once.
    auto beat = [&] { return Send(FRAME_CS_HEART_BEAT_PROTO{}); };
    // The second round repeats the first after the bank was emptied, so the notice has to be armed
    // again by the new wait.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // One second short of the end, which pins the moment the notice becomes due.
        now += daily.piggySeconds - 1;
        EXPECT_THAT(beat().Ids(), ElementsAre(2001)) << "still waiting";
        now += 1;
        Answers due = beat();
        EXPECT_THAT(due.Ids(), ElementsAre(2001, 6009));
        auto open = due.One<ACTIVITY_SC_PIGGY_PROTO>();
        // These zeros are the server's word that the bank may be emptied: no lock and no time
        // left.
        EXPECT_EQ(open.piggy_get(), 0);
        EXPECT_EQ(open.piggy_time(), 0);
        now += 30;
        EXPECT_THAT(beat().Ids(), ElementsAre(2001)) << "told once";
        // Emptied, the bank starts a new wait, which is told again when it ends.
        EXPECT_THAT(Send(ACTIVITY_CS_PIGGY_GET_PROTO{}).Ids(), ElementsAre(2501, 6012, 6009));
    }
    // A heartbeat before any login carries nothing else.
    GameServer::Connection stranger;
    EXPECT_THAT(Send(stranger, FRAME_CS_HEART_BEAT_PROTO{}).Ids(), ElementsAre(2001));
}

// Whichever privilege a video grants, the answer is the whole privilege record, so one report can
// be used to read the other fields.
TEST_F(DailyTest, EachPrivilegeVideoGrantsItsPrivilege) {
    auto gamble = Send(Video(31)).One<ACTIVITY_SC_PRIVILEGE_PROTO>();
    EXPECT_EQ(gamble.gamble_king(), daily.gambleKingUses);

    auto fast = Send(Video(32)).One<ACTIVITY_SC_PRIVILEGE_PROTO>();
    EXPECT_EQ(fast.recover_up(), 1800);  // the table's time
    now += 100;
    // 1800 - 100 = 1700: the time keeps running, and this second video neither restarts nor
    // extends it.
    EXPECT_EQ(Send(Video(33)).One<ACTIVITY_SC_PRIVILEGE_PROTO>().recover_up(), 1700);

    auto gold = Send(Video(34)).One<ACTIVITY_SC_PRIVILEGE_PROTO>();
    EXPECT_EQ(gold.gold_master(), daily.goldMasterUses);
    EXPECT_EQ(gold.gold_master_num(), 0);
    auto again = Send(Video(34)).One<ACTIVITY_SC_PRIVILEGE_PROTO>();  // none left today
    // The uses stay at one grant's worth instead of doubling, because the day's count was already
    // at zero.
    EXPECT_EQ(again.gold_master(), daily.goldMasterUses);
    now += kDay;
    // Video 31 serves only to fetch the record here; the new day has restored the count.
    EXPECT_EQ(Send(Video(31)).One<ACTIVITY_SC_PRIVILEGE_PROTO>().gold_master_num(),
              daily.goldMasterUses);
}

TEST_F(DailyTest, OneClockInADayAndTheFourthNeedsTheDaysVideos) {
    struct Step {
        int videos;  // watched before the request
        int clockIn, today, rate;
    };
    // The fourth clock-in needs ten videos on its day. After nine the answer stays at 3 with today
    // at 0, the day does not move on, and one more video makes ten. The rate stays 0 until that
    // clock-in.
    const Step steps[] = {
        {0, 1, 1, 0},
        {0, 2, 1, 0},
        {0, 3, 1, 0},
        {9, 3, 0, 0},   // nine videos are not enough
        {1, 4, 1, daily.clockRateStep},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.clockIn);
        for (int i = 0; i < step.videos; ++i) {
            Send(PLAYERINFO_CS_VIDEO_COUNT_PROTO{});
        }
        auto clock = Send(ACTIVITY_CS_CLOCK_PROTO{}).One<ACTIVITY_SC_CLOCK_PROTO>();
        EXPECT_EQ(clock.clock_in(), step.clockIn);
        EXPECT_EQ(clock.today_clock(), step.today);
        EXPECT_EQ(clock.clock_rate(), step.rate);
        // Only a successful clock-in moves the clock. A new day would reset the video count and
        // lose the nine already watched.
        if (step.today == 1) {
            // A second one the same day changes nothing.
            EXPECT_EQ(Send(ACTIVITY_CS_CLOCK_PROTO{}).One<ACTIVITY_SC_CLOCK_PROTO>().clock_in(),
                      step.clockIn);
            now += kDay;
        }
    }
}

TEST_F(DailyTest, AWatchedVideoCountsTowardTheDayAndANewDayStartsAgain) {
    EXPECT_EQ(Send(PLAYERINFO_CS_VIDEO_COUNT_PROTO{}).One<ACTIVITY_SC_DATA_PROTO>().daily_video(), 1);
    EXPECT_EQ(Send(PLAYERINFO_CS_VIDEO_COUNT_PROTO{}).One<ACTIVITY_SC_DATA_PROTO>().daily_video(), 2);
    now += kDay;
    EXPECT_EQ(Send(PLAYERINFO_CS_VIDEO_COUNT_PROTO{}).One<ACTIVITY_SC_DATA_PROTO>().daily_video(), 1);
}

TEST_F(DailyTest, TheLaddersRewardsArePaidOnceEachOnceTheRowIsReached) {
    // Plays exactly as many rolls as the first row asks for, so row 1 is reached and row 2 is not.
    for (int i = 0; i < daily.ladder[0]; ++i) {
        Roll();
    }
    // The request is held as a function so that it is sent in the loop, one after another, and not
    // while the table is being built.
    struct Claim {
        const char* name;
        std::function<Answers()> send;
        bool paid;
    };
    auto free = [this](int id) {
        ACTIVITY_CS_AD_FREE_PROTO m;
        m.set_ad_free_id(id);
        return Send(m);
    };
    auto buy = [this](int id) {
        ACTIVITY_CS_AD_BUY_PROTO m;
        m.set_ad_free_id(id);
        return Send(m);
    };
    // Read after the rolls, which spend dice themselves.
    const int dice = Player().dice;
    // The order counts: each repeat comes right after the claim that was paid, and row 2 is tried
    // while still out of reach.
    const Claim claims[] = {
        {"free of row 2, not reached", [&] { return free(2); }, false},
        {"free of row 1", [&] { return free(1); }, true},
        {"free of row 1 again", [&] { return free(1); }, false},
        {"super of row 1", [&] { return Send(Video(54, 3, 1)); }, true},
        {"super of row 1 again", [&] { return Send(Video(54, 3, 1)); }, false},
        {"third of row 1", [&] { return buy(1); }, true},
        {"third of row 1 again", [&] { return buy(1); }, false},
        {"a row that is not there", [&] { return free(11); }, false},
    };
    for (const Claim& claim : claims) {
        SCOPED_TRACE(claim.name);
        Answers answer = claim.send();
        EXPECT_EQ(answer.All<ACTIVE_SC_MONEY_ADD_PROTO>().size(), claim.paid ? 1u : 0u);
        EXPECT_EQ(answer.Ids().back(), 6007);  // the ladder's new record last
    }
    // Without an id the request pays nothing and just brings the ladder's record.
    auto rows = Send(ACTIVITY_CS_AD_FREE_PROTO{}).One<ACTIVITY_SC_AD_FREE_PROTO>().reward_list();
    EXPECT_EQ(rows[0].free_get(), 1);
    EXPECT_EQ(rows[0].super_get(), 1);
    EXPECT_EQ(rows[0].buy_get(), 1);
    EXPECT_EQ(rows[1].free_get(), 0);
    // The three columns pay into different stocks: free into dice, super into pp, third into amz.
    // One payment each is all that may have been added.
    EXPECT_EQ(Player().dice, dice + rows[0].free_num());
    EXPECT_EQ(Player().pp, rules.startPP + rows[0].super_num());
    EXPECT_EQ(Player().amz, rules.startAMZ + rows[0].buy_num());
}

// Type 2 reports a skipped video. With no ticket to spend, the ladder's record is not sent, yet
// the privilege is still granted.
TEST_F(DailyTest, AVideoSkippedWithoutATicketSpendsNone) {
    Answers answer = Send(Video(31, 2));
    EXPECT_TRUE(answer.All<ACTIVITY_SC_AD_FREE_PROTO>().empty());
    EXPECT_EQ(answer.One<ACTIVITY_SC_PRIVILEGE_PROTO>().gamble_king(), daily.gambleKingUses);
}

}  // namespace
}  // namespace diceboard::devserver
