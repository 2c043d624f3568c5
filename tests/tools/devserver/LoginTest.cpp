/*
 * Takes accounts through login and player creation and checks the answer at each stage. An account
 * without a player gets code 15, and its creation then brings the whole kStartIds sequence; a
 * later login brings the same sequence behind its own answer, 1001. State belongs to the account
 * and not to the connection, which is why tests log in through further Connection objects. The
 * other tests cover heartbeats, refused requests, the log's text and a connection that is to be
 * cut. Each test calls Start before it sends anything.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/BUILD.h"
#include "messages/FRAME.h"
#include "messages/PLAYERINFO.h"
#include "sproto/Pack.h"

namespace diceboard::devserver {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// What the main screen needs, in the order the server sends it after the login.
const std::vector<std::int64_t> kStartIds = {
    1002,  // LOGIN_SC_COMPLETE_PROTO
    2500,  // PLAYERINFO_SC_PROTO
    2501,  // PLAYERINFO_SC_MONEY_PROTO
    3002,  // KORVAN_SC_MAP_PROTO
    3003,  // KORVAN_SC_DICEINFO_PROTO
    3022,  // KORVAN_SC_ACTOR_LIST_PROTO
    3041,  // KORVAN_SC_MAP_REWARD_PROTO
    3029,  // KORVAN_SC_PROP_PROTO
    3032,  // KORVAN_SC_PROP_MAP_PROTO
    3047,  // KORVAN_SC_MUSIC_PROTO
    5000,  // BUILD_SC_PROTO
    5001,  // BUILD_SC_UP_INFO_PROTO
    7503,  // ACTIVE_SC_ROTARY_PROTO
    6000,  // ACTIVITY_SC_DATA_PROTO
    6009,  // ACTIVITY_SC_PIGGY_PROTO
    6004,  // ACTIVITY_SC_PRIVILEGE_PROTO
    6005,  // ACTIVITY_SC_CLOCK_PROTO
    6007,  // ACTIVITY_SC_AD_FREE_PROTO
    7509,  // ACTIVE_SC_TIGER_JACKPOT_PROTO
    2515,  // PLAYERINFO_SC_SCORE_PROTO
    2516,  // PLAYERINFO_SC_LOGO_PROTO
};

class LoginTest : public DevServerTest {
  protected:
    LoginTest() {
        // Cells 3 and 4 are the only plain ones on map 1, which leaves two places for cards. Map 2
        // is there to give the reward list a second entry.
        tables.maps = MapRows(1, {kStartCell, kGoldCell, kPlainCell, kPlainCell});
        auto map2 = MapRows(2, {kStartCell, kPlainCell});
        tables.maps.insert(tables.maps.end(), map2.begin(), map2.end());
        tables.mapsOpen = {OpeningRow(1, 5, 3, 10), OpeningRow(2, 8, 3, 20)};
        // The first card has no text and so must not be laid on the board; the second one may be.
        tables.props = {PropRow(100001, ""), PropRow(100002, "Boom {0}")};
        rules.startDice = 3;
        rules.diceLimit = 50;
        // The four balances all differ, so a value sent in the wrong field shows up.
        rules.startGold = 1234;
        rules.startDiamond = 56789;
        rules.startPP = 250;
        rules.startAMZ = 40;
    }
};

TEST_F(LoginTest, AFirstLoginAsksForAPlayerAndTheCreationSendsTheMainScreen) {
    Start();
    // NewPlayer checks the login's code 15 itself and returns the creation's answer alone, so 1001
    // is not among these ids.
    Answers start = NewPlayer("alice");
    // No id occurs twice in kStartIds, so once this holds, One finds exactly one message of each
    // class below.
    ASSERT_THAT(start.Ids(), ElementsAreArray(kStartIds));

    auto player = start.One<PLAYERINFO_SC_PROTO>();
    EXPECT_EQ(player.player_id(), 1);
    EXPECT_EQ(player.name(), "alice");
    auto money = start.One<PLAYERINFO_SC_MONEY_PROTO>();
    EXPECT_EQ(money.gold(), 1234);
    EXPECT_EQ(money.diamond(), 56789);
    EXPECT_EQ(money.pp(), 250);
    EXPECT_EQ(money.amz(), 40);

    auto map = start.One<KORVAN_SC_MAP_PROTO>();
    EXPECT_EQ(map.map_id(), 1);
    EXPECT_EQ(map.grid_id(), 1);
    EXPECT_EQ(map.map_turn_num(), 0);
    EXPECT_EQ(map.actor_id(), 1);
    EXPECT_EQ(map.theme_id(), 1);
    EXPECT_EQ(map.brick_id(), 1);
    EXPECT_EQ(map.is_test(), 0);

    auto dice = start.One<KORVAN_SC_DICEINFO_PROTO>();
    EXPECT_EQ(dice.dice_num(), 3);
    EXPECT_EQ(dice.dice_limit(), 50);
    EXPECT_EQ(dice.dice_time(), rules.diceRecoverSeconds);

    // Every pawn of the role table, the first ones usable.
    std::vector<std::pair<int, int>> roster;
    // One returns by value; the local keeps the message alive while the loop walks its list.
    const auto actors = start.One<KORVAN_SC_ACTOR_LIST_PROTO>();
    for (const auto& row : actors.list()) {
        roster.emplace_back(row.id(), row.status());
    }
    // Status 0 is a usable pawn, so 1 and 2 can be played and 3 can't yet.
    EXPECT_THAT(roster, ElementsAre(std::pair(1, 0), std::pair(2, 0), std::pair(3, 1)));

    std::vector<std::pair<int, int>> rewards;
    const auto mapRewards = start.One<KORVAN_SC_MAP_REWARD_PROTO>();
    for (const auto& row : mapRewards.list()) {
        rewards.emplace_back(row.id(), row.is_reward());
    }
    // One entry for each of the two maps, with neither reward taken.
    EXPECT_THAT(rewards, ElementsAre(std::pair(1, 0), std::pair(2, 0)));

    // Cards lie only on plain cells, and only cards with a text of their own.
    auto placed = start.One<KORVAN_SC_PROP_MAP_PROTO>();
    EXPECT_EQ(placed.list().size(), 2u);
    for (const auto& row : placed.list()) {
        EXPECT_TRUE(row.grid_id() == 3 || row.grid_id() == 4) << row.grid_id();
        EXPECT_EQ(row.prop_id(), 100002);
    }
    EXPECT_EQ(start.One<KORVAN_SC_PROP_PROTO>().list().size(), 2u);

    auto building = start.One<BUILD_SC_PROTO>();
    EXPECT_EQ(building.build_level(), 1);
    EXPECT_EQ(building.shield_num(), 0);
    EXPECT_EQ(start.One<ACTIVE_SC_ROTARY_PROTO>().max_puzzle(), rules.maxPuzzle);
    EXPECT_EQ(start.One<KORVAN_SC_MUSIC_PROTO>().bgm(), 1);
}

TEST_F(LoginTest, ALaterLoginKeepsThePlayersStateAndGivesANewCookie) {
    Start();
    NewPlayer("alice");
    // Spends a die and moves the pawn, so the state to be kept differs from that of a fresh
    // player.
    Roll();
    const PlayerState before = Player("alice");

    GameServer::Connection second;
    LOGIN_CS_PROTO login;
    login.set_openid("alice");
    login.set_platform("test");
    login.set_cookie(1001);
    Answers again = Send(second, login);
    // The account has its player now, so the login is accepted and the main screen follows in the
    // same answer, without a creation in between.
    std::vector<std::int64_t> expected = {1001};
    expected.insert(expected.end(), kStartIds.begin(), kStartIds.end());
    ASSERT_THAT(again.Ids(), ElementsAreArray(expected));
    auto answer = again.One<LOGIN_SC_PROTO>();
    EXPECT_EQ(answer.errCode(), 0);
    EXPECT_TRUE(answer.HasCookie());

    // Gold and cell depend on the roll, so they are compared with the state read before the second
    // login and not with fixed numbers.
    EXPECT_EQ(again.One<PLAYERINFO_SC_MONEY_PROTO>().gold(), before.gold);
    EXPECT_EQ(again.One<KORVAN_SC_MAP_PROTO>().grid_id(), before.cell);
    // Three dice less the one rolled; the clock has not moved, so none has recovered.
    EXPECT_EQ(again.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 2);
}

TEST_F(LoginTest, EachAccountHasAPlayerOfItsOwn) {
    Start();
    GameServer::Connection other;
    NewPlayer("alice");
    Answers bob = NewPlayer(other, "bob");
    EXPECT_EQ(bob.One<PLAYERINFO_SC_PROTO>().player_id(), 2);

    // Rolls on Bob's connection: his dice go from 3 to 2, and Alice's stay at 3.
    Send(other, KORVAN_CS_DICE_PROTO{});
    EXPECT_EQ(Player("alice").dice, 3);
    EXPECT_EQ(Player("bob").dice, 2);
}

TEST_F(LoginTest, TheHeartbeatIsAnsweredWithARisingTick) {
    Start();
    // No login comes first: heartbeats are answered on a connection without an account, and the
    // tick starts at 1.
    Answers first = Send(FRAME_CS_HEART_BEAT_PROTO{});
    Answers second = Send(FRAME_CS_HEART_BEAT_PROTO{});
    EXPECT_EQ(first.One<FRAME_SC_HEART_BEAT_PROTO>().tick(), 1);
    EXPECT_EQ(second.One<FRAME_SC_HEART_BEAT_PROTO>().tick(), 2);
}

TEST_F(LoginTest, RequestsBeforeALoginAndBrokenFramesAreLoggedAndNotAnswered) {
    Start();
    EXPECT_THAT(Roll().frames, IsEmpty());
    const std::vector<std::uint8_t> garbage = {0xff, 0x13, 0x77};
    // Goes to Answer directly, since Send would pack a proper message.
    EXPECT_THAT(server->Answer(connection, garbage), IsEmpty());
    // A message the server has no use for, after the login.
    NewPlayer();
    EXPECT_THAT(Send(KORVAN_CS_BUY_DICE_PROTO{}).frames, IsEmpty());
    // In order: the roll before the login, the broken frame, the creation and the message not
    // served. The login with code 15 adds no line. The assertion also guards the indexes below.
    ASSERT_EQ(logLines.size(), 4u);  // three refusals and the creation
    EXPECT_THAT(logLines[0], ::testing::HasSubstr("before a login"));
    EXPECT_THAT(logLines[1], ::testing::HasSubstr("bad frame"));
    EXPECT_THAT(logLines[3], ::testing::HasSubstr("3050 not served"));
}

TEST_F(LoginTest, AnAccountNameReachesTheLogTerminalSafeAndCut) {
    Start();
    // Each control byte has to come out as four visible characters, a backslash, an x and two hex
    // digits, while the printable text between them stays as it is.
    NewPlayer("ann\x1b[2J\x1b]0;owned\x07");
    GameServer::Connection other;
    NewPlayer(other, std::string(5000, 'z'));
    EXPECT_THAT(logLines, ::testing::Contains("player created for ann\\x1b[2J\\x1b]0;owned\\x07"));
    for (const std::string& line : logLines) {
        // The 5000 letters must be cut; the bound leaves some room for the words around the name
        // and the note on the cut.
        EXPECT_LE(line.size(), 2100u);
        for (char c : line) {
            // Below 0x20 lie the control characters, line breaks among them. The cast matters
            // where char is signed, as a byte above 0x7f would otherwise count as negative and
            // fail.
            EXPECT_GE(static_cast<unsigned char>(c), 0x20) << line;
        }
    }
    EXPECT_THAT(logLines, ::testing::Contains(::testing::EndsWith(" more bytes cut]")));
}

}  // namespace
}  // namespace diceboard::devserver

namespace diceboard::devserver {
namespace {

// The dev server's stand-in for a network that goes away on the way in: the answer to
// the account's first login goes out and the connection is to be cut; the next login of
// the account is served as any other.
TEST_F(LoginTest, ADropLoginAccountLosesItsConnectionAfterItsFirstLoginsAnswerOnly) {
    Start();
    LOGIN_CS_PROTO login;
    login.set_openid("drop-login-1");
    login.set_sid("token");
    login.set_platform("test");
    login.set_cookie(0);
    // Sent by hand because NewPlayer would go on to the creation, and the cut falls between the
    // two.
    Answers first = Send(login);
    EXPECT_THAT(first.Ids(), ElementsAre(1001));
    EXPECT_EQ(first.One<LOGIN_SC_PROTO>().errCode(), 15);
    // The server only raises the flag, and the answer is still returned; exchange reads the flag
    // and clears it.
    EXPECT_TRUE(std::exchange(connection.drop, false));
    EXPECT_THAT(logLines, ::testing::Contains(::testing::HasSubstr(
                              "cutting the connection of drop-login-1 after its login's answer")));

    GameServer::Connection again;
    // No player was created before the cut, so this login gets code 15 again, which NewPlayer
    // checks, and the creation then runs as for a new account.
    Answers start = NewPlayer(again, "drop-login-1");
    EXPECT_THAT(start.Ids(), ElementsAreArray(kStartIds));
    EXPECT_FALSE(again.drop);
    // Other accounts are never cut.
    GameServer::Connection other;
    NewPlayer(other, "p2");
    EXPECT_FALSE(other.drop);
}

}  // namespace
}  // namespace diceboard::devserver
