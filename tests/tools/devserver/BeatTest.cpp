// What the server sends with a heartbeat's answer without being asked (a die come back,
// the rating switch), the cash-out activity's clock, and the sped clock of long sessions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "ServerClock.h"
#include "messages/ACTIVITY.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

class BeatTest : public DevServerTest {
  protected:
    BeatTest() {
        // Seven cells: a roll of at most six passes cell 1 once at most.
        tables.maps = MapRows(1, {kStartCell, kPlainCell, kPlainCell, kPlainCell, kPlainCell,
                                  kPlainCell, kPlainCell});
    }
    Answers Beat() { return Send(FRAME_CS_HEART_BEAT_PROTO{}); }
    // Rolls until the pawn has done `laps` laps in all, with a heartbeat after each roll
    // before that; the heartbeats' rating switches.
    std::vector<int> RollToLap(int laps) {
        std::vector<int> switches;
        for (int roll = 0; roll < 20 && Player().laps < laps; ++roll) {
            Roll();
            if (Player().laps < laps) {
                for (const auto& s : Beat().All<PLAYERINFO_SC_SCORE_PROTO>()) {
                    switches.push_back(s.is_score());
                }
            }
        }
        EXPECT_EQ(Player().laps, laps);
        return switches;
    }
};

TEST_F(BeatTest, ADieThatComesBackIsSentWithTheNextHeartbeatOnce) {
    rules.startDice = 0;
    rules.diceLimit = 3;
    rules.diceRecoverSeconds = 100;
    Start();
    NewPlayer();
    EXPECT_TRUE(Beat().All<KORVAN_SC_DICEINFO_PROTO>().empty()) << "nothing has changed";
    now += 99;
    EXPECT_TRUE(Beat().All<KORVAN_SC_DICEINFO_PROTO>().empty());
    now += 1;
    Answers beat = Beat();
    EXPECT_EQ(beat.frames.front().msgId, 2001) << "the heartbeat's own answer first";
    auto info = beat.One<KORVAN_SC_DICEINFO_PROTO>();
    EXPECT_EQ(info.dice_num(), 1);
    EXPECT_EQ(info.dice_time(), 100) << "the countdown to the next die";
    EXPECT_TRUE(Beat().All<KORVAN_SC_DICEINFO_PROTO>().empty()) << "sent once";

    // A roll's own stock message counts as sent: the heartbeat does not repeat it.
    EXPECT_EQ(Roll().One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 0);
    EXPECT_TRUE(Beat().All<KORVAN_SC_DICEINFO_PROTO>().empty());
    now += 1000;
    EXPECT_EQ(Beat().One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 3) << "up to the cap";
}

TEST_F(BeatTest, AHeartbeatBeforeALoginCarriesOnlyTheHeartbeat) {
    Start();
    EXPECT_THAT(Beat().Ids(), ::testing::ElementsAre(2001));
}

TEST_F(BeatTest, TheRatingPromptIsAllowedAfterSomeLapsUntilThePlayerRates) {
    rules.scoreLaps = 2;
    Start();
    EXPECT_EQ(NewPlayer().One<PLAYERINFO_SC_SCORE_PROTO>().is_score(), 1) << "a new player";
    EXPECT_THAT(RollToLap(2), ::testing::IsEmpty()) << "one lap is not enough";
    EXPECT_EQ(Beat().One<PLAYERINFO_SC_SCORE_PROTO>().is_score(), 0);
    EXPECT_TRUE(Beat().All<PLAYERINFO_SC_SCORE_PROTO>().empty()) << "sent once";

    // A new login is told the switch as it stands.
    LOGIN_CS_PROTO login;
    login.set_openid("p1");
    login.set_cookie(1);
    GameServer::Connection again;
    EXPECT_EQ(Send(again, login).One<PLAYERINFO_SC_SCORE_PROTO>().is_score(), 0);

    PLAYERINFO_CS_SCORE_PROTO rating;
    rating.set_score(4);
    EXPECT_EQ(Send(rating).One<PLAYERINFO_SC_SCORE_PROTO>().is_score(), 1);
    Roll();
    EXPECT_TRUE(Beat().All<PLAYERINFO_SC_SCORE_PROTO>().empty()) << "never asked again";
    EXPECT_THAT(logLines, ::testing::Contains(::testing::HasSubstr("rates the game 4 of 5")));
}

TEST_F(BeatTest, TheCashOutActivityRunsDownFromThePlayersCreation) {
    rules.activitySeconds = 500;
    Start();
    EXPECT_EQ(NewPlayer().One<ACTIVITY_SC_DATA_PROTO>().clock(), 500);
    for (const auto& [later, left] : std::vector<std::pair<int, int>>{{120, 380}, {380, 0}, {1, 0}}) {
        now += later;
        LOGIN_CS_PROTO login;
        login.set_openid("p1");
        login.set_cookie(1);
        GameServer::Connection again;
        EXPECT_EQ(Send(again, login).One<ACTIVITY_SC_DATA_PROTO>().clock(), left) << now;
    }
}

// The client counts every remaining time down once a real second: on a fast clock each
// goes out in real seconds, rounded up so that no countdown ends before the server's wait.
TEST_F(BeatTest, OnAFastClockEveryRemainingTimeGoesOutInRealSeconds) {
    ActivityPrivilegeDB timed;
    timed.set_id(2);
    timed.set_type(2);
    timed.set_time(1800);
    tables.privileges = {timed};
    rules.startDice = 3;
    clockSpeed = 60;
    Start();
    Answers start = NewPlayer();
    now += 30;
    PLAYERINFO_CS_GM_PROTO tickets;
    tickets.set_type(9);
    tickets.set_num(1);
    ORDER_CS_GET_PROTO get;
    get.set_mold(1);
    get.set_money(1);
    Send(get);
    ORDER_CS_PLACE_PROTO place;
    place.set_mold(1);
    place.set_money(1);
    place.set_address("ann@example.com");
    Answers placed = Send(place);
    now += 30;
    auto privilege = [&](int placement) {
        return Send(VideoReport(placement)).One<ACTIVITY_SC_PRIVILEGE_PROTO>();
    };
    struct Case {
        const char* what;
        int sent;
        int real;  // seconds of the server's wait, divided by 60 and rounded up
    };
    const Case cases[] = {
        {"the next die (600 s)", start.One<KORVAN_SC_DICEINFO_PROTO>().dice_time(), 10},
        {"the dice recovery period", start.One<KORVAN_SC_DICEINFO_PROTO>().dice_recover(), 10},
        {"the cash-out activity (7 days)", start.One<ACTIVITY_SC_DATA_PROTO>().clock(), 10080},
        {"the piggy bank's wait (600 s)", start.One<ACTIVITY_SC_PIGGY_PROTO>().piggy_time(), 10},
        {"the order's first stage (60 s)", placed.One<ORDER_SC_GET_PROTO>().expire(), 1},
        {"the order's first stage, 30 s on", Send(get).One<ORDER_SC_GET_PROTO>().expire(), 1},
        {"the ad-free tickets (a day)",
         Send(tickets).One<ACTIVITY_SC_AD_FREE_PROTO>().ad_free_time(), 1440},
        {"the faster dice privilege (1800 s)", privilege(32).recover_up(), 30},
        {"the dice limit privilege (1800 s)", privilege(33).limit_up(), 30},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.sent, c.real) << c.what;
    }

    // A week on a clock 3600 times as fast, 35 game hours gone: 133 real seconds left.
    clockSpeed = 3600;
    now = 1000;
    Start();
    NewPlayer();
    now += 35 * 3600;
    LOGIN_CS_PROTO login;
    login.set_openid("p1");
    login.set_cookie(1);
    GameServer::Connection again;
    EXPECT_EQ(Send(again, login).One<ACTIVITY_SC_DATA_PROTO>().clock(), 133);
}

TEST(ServerClockTest, ASpanOfGameSecondsTakesItsRealSecondsRoundedUp) {
    struct Case {
        std::int64_t game;
        double speed;
        int real;
    };
    for (const Case& c :
         {Case{60, 60, 1}, Case{59, 60, 1}, Case{61, 60, 2}, Case{1, 100000, 1}, Case{0, 60, 0},
          Case{-5, 60, 0}, Case{604800, 3600, 168}, Case{90, 2.5, 36}, Case{7, 1, 7},
          Case{std::int64_t{1} << 40, 1, std::numeric_limits<int>::max()}}) {
        EXPECT_EQ(ServerClock([] { return std::int64_t{0}; }, c.speed).RealSeconds(c.game), c.real)
            << c.game << " at " << c.speed;
    }
    EXPECT_EQ(ServerClock::Sped(250).RealSeconds(1000), 4) << "a sped clock keeps its speed";
}

TEST(ServerClockTest, TheSpeedIsADecimalNumberFromOneTo100000) {
    struct Case {
        const char* text;
        std::optional<double> speed;
    };
    for (const Case& c : {Case{"1", 1.0}, Case{"100", 100.0}, Case{"2.5", 2.5},
                          Case{"100000", 100000.0}, Case{"0.5", std::nullopt},
                          Case{"0", std::nullopt}, Case{"100001", std::nullopt},
                          Case{"-3", std::nullopt}, Case{"1e3", std::nullopt},
                          Case{"12x", std::nullopt}, Case{"", std::nullopt},
                          Case{"1.2.3", std::nullopt}, Case{"nan", std::nullopt}}) {
        EXPECT_EQ(ServerClock::ParseSpeed(c.text), c.speed) << c.text;
    }
}

TEST(ServerClockTest, ASpedClockRunsThatManyTimesAsFastFromItsStart) {
    double real = 5000.25;
    auto clock = ServerClock::Sped(100, [&] { return real; });
    EXPECT_EQ(clock(), 5000);
    real += 0.5;
    EXPECT_EQ(clock(), 5050);
    real += 6;  // six real seconds: ten minutes of game time, one die back
    EXPECT_EQ(clock(), 5650);
    auto plain = ServerClock::Sped(1, [&] { return real; });
    const std::int64_t before = plain();
    real += 3;
    EXPECT_EQ(plain() - before, 3);
}

}  // namespace
}  // namespace diceboard::devserver
