#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <span>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "BoardGame.h"
#include "BoardTables.h"
#include "GameRules.h"

namespace diceboard::devserver {

// The game server's side of the WebSocket: decodes each client frame, answers
// the login (a first login of an account asks for a player) and the heartbeat,
// and hands every other request to the game of the account logged in on that
// connection. Each account's game is seeded from the server's seed and the
// account, so the same seed and the same requests give the same game.
// Thread-safe: connections may answer from threads of their own.
class GameServer {
  public:
    using Frames = BoardGame::Frames;
    using Clock = BoardGame::Clock;
    using Log = BoardGame::Log;

    // What one connection knows: the account that logged in on it, if any.
    struct Connection {
        std::string openid;
        // The server is to cut this connection instead of answering (see kDropTripPrefix).
        bool drop = false;
    };

    // An account whose name starts with this loses its connection at its first attack
    // or steal request (once per server run): the server cuts it without an answer, as a
    // network that goes away while the client is on the target's board.
    static constexpr std::string_view kDropTripPrefix = "drop-trip";
    // An account whose name starts with this loses its connection right after the answer
    // to its first login (once per server run): the answer goes out, the rest (the
    // completion, or the new account's creation) never comes.
    static constexpr std::string_view kDropLoginPrefix = "drop-login";

    // Without a clock, a steady clock in seconds; without a log, standard error
    // with the "[devserver]" tag.
    GameServer(BoardTables tables, std::uint32_t seed, GameRules rules = {}, Clock clock = {},
               Log log = {});

    // The frames to send back for one client frame; none for a frame that is not
    // understood or not served (logged).
    Frames Answer(Connection& connection, std::span<const std::uint8_t> frame);
    // Answer() on a connection of the calling thread's own: for a WebSocket server
    // that serves each connection on a thread of its own, as the test server does.
    Frames AnswerOnThread(std::span<const std::uint8_t> frame);
    // The same; `drop` is set when the connection is to be cut instead.
    Frames AnswerOnThread(std::span<const std::uint8_t> frame, bool& drop);

    // The state of an account's player, for inspection; false when it has none.
    bool Inspect(const std::string& openid,
                 const std::function<void(const PlayerState&)>& read) const;

  private:
    Frames Dispatch(Connection& connection, int msgId, std::span<const std::uint8_t> body);
    Frames Login(Connection& connection, std::span<const std::uint8_t> body);
    Frames CreatePlayer(Connection& connection, std::span<const std::uint8_t> body);
    Frames Complete(BoardGame& game);
    BoardGame* GameOf(const Connection& connection);

    const BoardTables tables_;
    const GameRules rules_;
    const std::uint32_t seed_;
    Clock clock_;
    Log log_;

    mutable std::mutex mutex_;
    std::map<std::string, std::unique_ptr<BoardGame>> games_;  // by account
    std::set<std::string> droppedTrips_;  // the accounts whose trip lost its connection
    std::set<std::string> droppedLogins_;  // the accounts whose login lost its connection
    std::int32_t nextCookie_ = 1001;
    std::int32_t tick_ = 0;
};

}  // namespace diceboard::devserver
