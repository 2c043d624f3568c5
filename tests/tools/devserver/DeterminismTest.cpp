/*
 * Plays whole sessions against GameServer on the tables under the asset root and checks that the
 * answers follow from the seed and the account alone. SampleGameTest swaps the fixture's small
 * tables for the loaded ones. Play drives one connection from login to its last roll and keeps the
 * encoded frames, so two runs can be compared byte for byte. The board test uses the fixture's
 * server; the two comparison tests build servers of their own, on a clock that stands still.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>

#include "DevServerFixture.h"
#include "messages/ACTIVE.h"
#include "messages/PLAYERINFO.h"

namespace diceboard::devserver {
namespace {

using ::testing::IsEmpty;
using ::testing::Not;

// The message a stop cell of each event id sends; none for cells whose gain is all.
const std::map<int, std::int64_t> kEventMessage = {
    {kGameRoomCell, 3006}, {kTurntableCell, 3007}, {kSlotCell, 3008},     {kAttackCell, 3011},
    {kShieldCell, 3010},   {kStealCell, 3017},     {kEnvelopeCell, 3045}, {kRandomCell, 3028},
    {kPPCell, 3053},       {kAMZCell, 3054},       {kGiftCell, 3055},     {kPuzzleCell, 3057},
};

// The static is loaded on the first call and shared from then on. It is const, and the fixture
// takes a copy, so a test that edits its `tables` leaves the next test's untouched.
const BoardTables& SampleTables() {
    static const BoardTables tables = BoardTables::Load(DICEBOARD_ASSET_ROOT);
    return tables;
}

// A session as a player would play it: rolls, and after each roll what its stop
// cell asks for (the visit, the claim of its windows, the cash card's video).
GameServer::Frames Play(GameServer& server, GameServer::Connection& connection,
                        const std::string& openid, int rolls) {
    GameServer::Frames all;
    // Keeps the encoded answer for the comparison and hands back the decoded one for choosing the
    // next step. Decode also fails the test on a message id it can't read.
    auto send = [&](const sproto::SprotoRecord& message) {
        GameServer::Frames answer = server.Answer(connection, PackSproto(message));
        all.insert(all.end(), answer.begin(), answer.end());
        return Decode(answer);
    };
    LOGIN_CS_PROTO login;
    login.set_openid(openid);
    send(login);
    LOGIN_CS_CREATEPLAYER_PROTO create;
    create.set_openid(openid);
    create.set_name(openid);
    send(create);
    for (int roll = 0; roll < rolls; ++roll) {
        // Only the roll's own answer steers the steps below; the answers to those steps are
        // recorded but not looked at.
        Answers answers = send(KORVAN_CS_DICE_PROTO{});
        for (const auto& target : answers.All<KORVAN_SC_TARGET_PROTO>()) {
            if (target.mold() == 1) {
                send(KORVAN_CS_ATTACK_PROTO{});
            } else {
                send(KORVAN_CS_STEAL_PROTO{});
            }
        }
        if (!answers.All<KORVAN_SC_GRID_PP_PROTO>().empty()) {
            ACTIVE_CS_EXPECT_MONEY_PROTO expect;
            expect.set_way(7);
            expect.set_mold(1);
            send(expect);
            PLAYERINFO_CS_VIDEO_REWARD_PROTO video;
            // The text is fixed, player_id included, so the same request goes out whichever
            // account plays.
            video.set_exp("{\"id\":47,\"player_id\":1}");
            send(video);
        }
        if (!answers.All<KORVAN_SC_GRID_NIMBRA_PROTO>().empty()) {
            send(KORVAN_CS_GRID_NIMBRA_PROTO{});
        }
        // Sent after every roll, also when the cell opened no window.
        send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    }
    return all;
}

class SampleGameTest : public DevServerTest {
  protected:
    SampleGameTest() {
        tables = SampleTables();
        // The base constructor has already switched the multipliers off; a fresh GameRules brings
        // the defaults back, so doubled and tripled rolls belong to these sessions. The 50 dice
        // exceed the longest run here, 40 rolls.
        rules = GameRules{};
        rules.startDice = 50;
    }
};

TEST_F(SampleGameTest, TheSampleTablesLoadFromTheBuildsAssetRoot) {
    const BoardTables& sample = SampleTables();
    EXPECT_THAT(sample.maps, Not(IsEmpty()));
    EXPECT_THAT(sample.events, Not(IsEmpty()));
    EXPECT_THAT(sample.goals, Not(IsEmpty()));
    EXPECT_THAT(sample.mapsOpen, Not(IsEmpty()));
    EXPECT_THAT(sample.randomEvents, Not(IsEmpty()));
    EXPECT_THAT(sample.props, Not(IsEmpty()));
    EXPECT_THAT(sample.roles, Not(IsEmpty()));
    EXPECT_THAT(sample.buildings, Not(IsEmpty()));
    EXPECT_THAT(sample.turntable, Not(IsEmpty()));
    EXPECT_THAT(sample.tigerList, Not(IsEmpty()));
}

TEST_F(SampleGameTest, EveryStopOnTheSampleBoardSendsItsCellsEvent) {
    Start();
    NewPlayer();
    for (int roll = 0; roll < 40; ++roll) {
        Answers answers = Roll();
        ASSERT_EQ(answers.One<KORVAN_SC_DICE_PROTO>().errCode(), 0);
        // Read before anything else is sent, so `cell` is still the one this roll stopped on.
        const PlayerState player = Player();
        int eventId = -1;
        for (const MapsDB& row : tables.maps) {
            if (row.maps() == player.mapId && row.check() == player.cell) {
                eventId = row.event_id();
            }
        }
        ASSERT_NE(eventId, -1) << "cell " << player.cell;
        const auto ids = answers.Ids();
        auto expected = kEventMessage.find(eventId);
        // Checks both directions: the stop cell's message must be there and those of all other
        // events must not. A stop on event 5 needs 3011 and forbids 3006; one on event 14 has no
        // entry, so `expected` is end() and every id must be absent.
        for (const auto& [other, id] : kEventMessage) {
            const bool sent = std::find(ids.begin(), ids.end(), id) != ids.end();
            EXPECT_EQ(sent, expected != kEventMessage.end() && expected->second == id)
                << "roll " << roll << " stops on cell " << player.cell << " of event " << eventId
                << "; message " << id;
        }
        Send(PLAYERINFO_CS_GET_MONEY_PROTO{});
    }
}

TEST_F(SampleGameTest, TheSameSeedPlaysTheSameGameAndAnotherSeedAnother) {
    // Each call builds a new server and connection, so nothing carries over and the seed is the
    // only thing that differs between calls.
    auto session = [&](std::uint32_t seed) {
        GameServer server(
            tables, seed, rules, [this] { return now; }, [](const std::string&) {});
        GameServer::Connection on;
        return Play(server, on, "alice", 30);
    };
    const GameServer::Frames first = session(11);
    EXPECT_EQ(session(11), first);
    EXPECT_NE(session(12), first);
}

TEST_F(SampleGameTest, APlayersGameDoesNotDependOnOtherPlayers) {
    auto quiet = [](const std::string&) {};
    GameServer alone(
        tables, 5, rules, [this] { return now; }, quiet);
    GameServer::Connection aliceAlone;
    const GameServer::Frames expected = Play(alone, aliceAlone, "alice", 10);

    // Bob plays first on the same server; Alice's game is the same.
    GameServer shared(
        tables, 5, rules, [this] { return now; }, quiet);
    GameServer::Connection bob;
    GameServer::Connection alice;
    // Bob's seven rolls would shift Alice's dice if all players drew from one random sequence.
    Play(shared, bob, "bob", 7);
    GameServer::Frames played = Play(shared, alice, "alice", 10);
    // Her player id is her own creation's order; everything else matches.
    ASSERT_EQ(played.size(), expected.size());
    // Frames are compared by position, which the size check above makes valid. Alice is player 1
    // when alone and player 2 after Bob, so exactly the frames with her id may differ.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < played.size(); ++i) {
        differing += played[i] == expected[i] ? 0 : 1;
    }
    EXPECT_EQ(differing, 2u);  // the completion and the profile carry the player id
}

}  // namespace
}  // namespace diceboard::devserver
