// What the server sends with a heartbeat's answer without being asked (a die come back,
// the rating switch), the cash-out activity's clock, and the sped clock of long sessions.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "DevServerFixture.h"
#include "ServerClock.h"
#include "messages/ACTIVITY.h"
#include "messages/FRAME.h"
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
