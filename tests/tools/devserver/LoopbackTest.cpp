#include <gtest/gtest.h>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket/stream.hpp>

#include "DevServerFixture.h"
#include "messages/PLAYERINFO.h"
#include "support/Poll.h"
#include "support/TestServer.h"

namespace diceboard::devserver {
namespace {

namespace asio = boost::asio;
namespace websocket = boost::beast::websocket;

// A blocking WebSocket client of the test server, as the game client would connect.
class Client {
  public:
    explicit Client(std::uint16_t port) : socket_(io_) {
        asio::ip::tcp::resolver resolver(io_);
        // The TCP socket under the WebSocket stream has to be connected first, since the handshake
        // is an HTTP request sent over it.
        asio::connect(socket_.next_layer(), resolver.resolve("127.0.0.1", std::to_string(port)));
        socket_.handshake("127.0.0.1:" + std::to_string(port), "/");
        // Beast sends text messages unless told otherwise, and the packed sproto bytes are binary.
        socket_.binary(true);
    }

    void Send(const sproto::SprotoRecord& message) {
        sproto::Bytes bytes = PackSproto(message);
        socket_.write(asio::buffer(bytes));
    }

    // Reads frames up to and including the first of message id `last`.
    Answers ReadUntil(std::int64_t last) {
        Answers answers;
        for (;;) {
            // A read appends to its buffer, so one buffer kept for the whole loop would put the
            // earlier frames in front of the new one.
            boost::beast::flat_buffer buffer;
            // Throws system_error when the connection ends, which is the way out if `last` does
            // not come. A server that stays silent but connected would block the test here.
            socket_.read(buffer);
            auto data = buffer.data();
            const auto* begin = static_cast<const std::uint8_t*>(data.data());
            answers.frames.push_back(ReadFrame(std::span<const std::uint8_t>(begin, data.size())));
            if (answers.frames.back().msgId == last) {
                return answers;
            }
        }
    }

    // Creates the account the way a first visit does: the login of an unknown openid is answered
    // with code 15, and the creation follows on the same connection. Reading on to 2516 uses up
    // the start messages, so the next ReadUntil begins with the answer to the next message sent.
    void LogInNew(const std::string& openid) {
        LOGIN_CS_PROTO login;
        login.set_openid(openid);
        Send(login);
        EXPECT_EQ(ReadUntil(1001).One<LOGIN_SC_PROTO>().errCode(), 15);
        LOGIN_CS_CREATEPLAYER_PROTO create;
        create.set_openid(openid);
        create.set_name(openid);
        Send(create);
        ReadUntil(2516);  // the last of the start messages
    }

    ~Client() {
        boost::system::error_code ignored;
        // The overload with an error code does not throw, which matters in a destructor and for a
        // client whose connection the server has already cut.
        socket_.close(websocket::close_code::normal, ignored);
    }

  private:
    // Declared before the stream that is built on it, so that it is also destroyed after it.
    asio::io_context io_;
    websocket::stream<asio::ip::tcp::socket> socket_;
};

TEST(DevServerLoopbackTest, EachConnectionPlaysTheGameOfTheAccountLoggedInOnIt) {
    BoardTables tables;
    // Every cell but the start is gold, so even a roll of one step from cell 1 gives the gold
    // message the last check reads.
    tables.maps = MapRows(1, {kStartCell, kGoldCell, kGoldCell, kGoldCell, kGoldCell});
    GameRules rules;
    rules.startDice = 10;
    GameServer game(
        tables, 9, rules, [] { return std::int64_t{0}; }, [](const std::string&) {});
    diceboard::testing::TestServer server;  // joins its threads before the game goes
    server.SetScript(diceboard::testing::WsScript().ThenAnswer(
        [&game](std::span<const std::uint8_t> frame) { return game.AnswerOnThread(frame); }));

    Client alice(server.Port());
    Client bob(server.Port());
    alice.LogInNew("alice");
    bob.LogInNew("bob");
    // The three rolls leave bob 9, 8 and 7 dice. Were the connections to share a player, alice's
    // first roll below would leave 6 instead of 9.
    for (int roll = 0; roll < 3; ++roll) {
        bob.Send(KORVAN_CS_DICE_PROTO{});
        EXPECT_EQ(bob.ReadUntil(3001).One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 9 - roll);
    }
    alice.Send(KORVAN_CS_DICE_PROTO{});
    Answers roll = alice.ReadUntil(3001);
    EXPECT_EQ(roll.One<KORVAN_SC_DICEINFO_PROTO>().dice_num(), 9);

    // Each gain is the total of the player of its own connection.
    int aliceGold = 0;
    game.Inspect("alice", [&](const PlayerState& state) { aliceGold = state.gold; });
    EXPECT_EQ(roll.All<KORVAN_SC_GRID_GOLD_PROTO>().back().gold(), aliceGold);
    EXPECT_TRUE(server.Failures().empty());
}

// The answerer of the dev server's program: a connection the game marks to be cut is cut
// once its answer is written; the other connections go on.
TEST(DevServerLoopbackTest, ADropTripAccountLosesItsOwnConnectionAtItsAttack) {
    BoardTables tables;
    tables.maps = MapRows(1, {kStartCell, kGoldCell, kGoldCell, kGoldCell, kGoldCell});
    GameServer game(
        tables, 9, {}, [] { return std::int64_t{0}; }, [](const std::string&) {});
    diceboard::testing::TestServer server;
    server.SetScript(diceboard::testing::WsScript().ThenAnswer(
        [&game](std::span<const std::uint8_t> frame) {
            // An out-parameter of the game, set anew for each frame. The drop has to be asked for
            // before the answer is returned, as the script writes it afterwards.
            bool drop = false;
            auto out = game.AnswerOnThread(frame, drop);
            if (drop) {
                diceboard::testing::WsScript::DropAfterAnswer();
            }
            return out;
        }));

    Client tripper(server.Port());
    Client other(server.Port());
    tripper.LogInNew("drop-trip-1");
    other.LogInNew("bob");
    tripper.Send(KORVAN_CS_ATTACK_PROTO{});
    // The throw shows that the stream ended before a frame 3014 arrived; had that frame come,
    // ReadUntil would have returned.
    EXPECT_THROW(tripper.ReadUntil(3014), boost::system::system_error) << "the connection is cut";
    // The client can see the end of the stream before the server has counted it, so the count is
    // polled. Exactly 1 also shows that the other connection is still open.
    EXPECT_TRUE(diceboard::testing::PollUntil([&] { return server.EndedConnections() == 1; }));
    other.Send(KORVAN_CS_DICE_PROTO{});
    EXPECT_EQ(other.ReadUntil(3001).One<KORVAN_SC_DICEINFO_PROTO>().dice_num(),
              GameRules{}.startDice - 1);
    EXPECT_TRUE(server.Failures().empty());
}

}  // namespace
}  // namespace diceboard::devserver
