/*
 * Turns one client frame into the frames to send back: Answer unpacks it, reads the header and
 * passes the message id and body to Dispatch, which calls the login code or the game of the
 * connection's account. The connection carries the account name from one frame to the next, so a
 * login or a player creation has to come before any game request. One mutex covers the games, the
 * counters and the sets of accounts already cut off, and the private methods expect it to be held.
 * A connection is cut by setting its drop flag, which the caller reads after the answer.
 */
#include "GameServer.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "messages/ACTIVE.h"
#include "messages/ACTIVITY.h"
#include "messages/BUILD.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "messages/LOGIN.h"
#include "messages/MsgHeader.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"
#include "platform/core/Log.h"
#include "platform/core/TerminalText.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"

namespace diceboard::devserver {
namespace {

constexpr int kNoPlayer = 15;  // the login's code for an account without a player

// Counts from the steady clock's own starting point, so the value is not a calendar time, but it
// never runs backwards when the system time is changed.
std::int64_t SteadySeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// A run of equal lines (a burst of broken frames) takes a line a second, counted.
void LogToStandardError(const std::string& line) {
    // Shared by every server in the process that logs here. The lock is needed because bad frames
    // are logged without holding a server's own mutex, so several threads can arrive at once.
    static std::mutex mutex;
    static platform::RepeatedLines repeats;
    std::lock_guard lock(mutex);
    const auto now = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
    // One call may print any number of lines, since the repeat filter decides what is due at this
    // moment.
    for (const platform::LogLine& out : repeats.Take(platform::LogLevel::Info, line, now)) {
        std::fprintf(stderr, "[devserver] %s\n", out.text.c_str());
    }
}

// Every line of the server is made terminal-safe and cut at the bound first: account
// names and frames come from the client.
GameServer::Log SafeLines(GameServer::Log sink) {
    // The lambda owns the sink, so the wrapped log stays valid after the constructor's argument is
    // gone.
    return [sink = std::move(sink)](const std::string& line) { sink(platform::LogText(line)); };
}

// The placement and the extra arguments of a video report's parameters:
// {"id":N,"player_id":P,"exp1":A,...}; none when the text does not hold them.
std::optional<std::pair<int, std::vector<int>>> VideoParameters(const std::string& text) {
    // With exceptions turned off, malformed text yields a discarded value, which is not an object
    // and so fails the next check.
    nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    if (!json.is_object() || !json.contains("id") || !json["id"].is_number_integer()) {
        return std::nullopt;
    }
    std::vector<int> args;
    // Arguments are read from exp1 upwards until the first one that is absent or not an integer,
    // so {"id":4,"exp1":7,"exp3":9} gives placement 4 with the single argument 7.
    for (int i = 1;; ++i) {
        auto found = json.find("exp" + std::to_string(i));
        if (found == json.end() || !found->is_number_integer()) {
            break;
        }
        args.push_back(found->get<int>());
    }
    return std::make_pair(json["id"].get<int>(), std::move(args));
}

}  // namespace

// The defaults are chosen here, so the rest of the class can call the clock and the log without
// testing for empty ones. A caller's log is wrapped in the line filter just like the default one.
GameServer::GameServer(BoardTables tables, std::uint32_t seed, GameRules rules, Clock clock,
                       Log log)
    : tables_(std::move(tables)),
      rules_(rules),
      seed_(seed),
      clock_(clock ? std::move(clock) : Clock(SteadySeconds)),
      log_(SafeLines(log ? std::move(log) : Log(LogToStandardError))) {}

GameServer::Frames GameServer::Answer(Connection& connection, std::span<const std::uint8_t> frame) {
    try {
        // Unpacking and header decoding touch no shared state and stay outside the lock. The body
        // is a view into this buffer, which therefore has to outlive the dispatch.
        std::vector<std::uint8_t> plain = sproto::Unpack(frame);
        MsgHeader header{std::span<const std::uint8_t>(plain)};
        auto body = std::span<const std::uint8_t>(plain).subspan(header.decodeSize());
        std::lock_guard lock(mutex_);
        return Dispatch(connection, header.msgId(), body);
    } catch (const sproto::DecodeError& e) {
        log_(std::string("bad frame: ") + e.what());
        return {};
    }
}

GameServer::Frames GameServer::AnswerOnThread(std::span<const std::uint8_t> frame) {
    // Keyed by server, so two servers answering on one thread keep their connections apart.
    bool drop = false;
    // The flag is still read and cleared for callers that have no use for it, so it does not carry
    // over to the thread's next frame.
    return AnswerOnThread(frame, drop);
}

GameServer::Frames GameServer::AnswerOnThread(std::span<const std::uint8_t> frame, bool& drop) {
    // The entry lasts as long as the thread, which is how a login is remembered for later frames.
    // Two connections served on one thread would share one account.
    thread_local std::map<const GameServer*, Connection> connections;
    Connection& connection = connections[this];
    Frames out = Answer(connection, frame);
    // Taken and reset in one step, so one cut request is reported once.
    drop = std::exchange(connection.drop, false);
    return out;
}

bool GameServer::Inspect(const std::string& openid,
                         const std::function<void(const PlayerState&)>& read) const {
    std::lock_guard lock(mutex_);
    auto found = games_.find(openid);
    if (found == games_.end()) {
        return false;
    }
    // The callback runs under the mutex, which is not recursive: it must not call back into this
    // server. The state may change as soon as the lock is released, so copy what is needed and
    // keep no reference.
    read(found->second->State());
    return true;
}

// Gives null both before any login and after a login that found no player, since the latter sets
// the account name without creating a game. Games are never removed, so the pointer stays good
// while the server lives.
BoardGame* GameServer::GameOf(const Connection& connection) {
    auto found = games_.find(connection.openid);
    return found == games_.end() ? nullptr : found->second.get();
}

// Shared by login and player creation. The completion with the player id goes first, followed by
// the game's start messages in their own order.
GameServer::Frames GameServer::Complete(BoardGame& game) {
    LOGIN_SC_COMPLETE_PROTO complete;
    complete.set_player_id(game.State().playerId);
    Frames out{PackSproto(complete)};
    for (auto& message : game.StartMessages()) {
        out.push_back(std::move(message));
    }
    return out;
}

GameServer::Frames GameServer::Login(Connection& connection, std::span<const std::uint8_t> body) {
    LOGIN_CS_PROTO login(body);
    LOGIN_SC_PROTO answer;
    auto found = games_.find(login.openid());
    // The name is inserted only if it has the prefix, and insert reports true just the first time,
    // so a second login of the same account runs normally.
    const bool dropping = login.openid().starts_with(kDropLoginPrefix) &&
                          droppedLogins_.insert(login.openid()).second;
    if (dropping) {
        log_("cutting the connection of " + login.openid() + " after its login's answer");
        connection.drop = true;
    }
    // The login itself creates nothing: the client gets code 15 and is expected to send a creation
    // request. A pending cut still applies, since the flag is already set.
    if (found == games_.end()) {
        // Remembered, so that the player the client creates next is this account's.
        connection.openid = login.openid();
        answer.set_errCode(kNoPlayer);
        return {PackSproto(answer)};
    }
    connection.openid = login.openid();
    answer.set_errCode(0);
    // Cookies count up from 1001 across all accounts, and a login about to be cut uses one up as
    // well.
    answer.set_cookie(nextCookie_++);
    Frames out{PackSproto(answer)};
    // Leaves out the completion and the start messages, so the client holds a successful answer
    // but never learns its player id on this connection.
    if (dropping) {
        return out;
    }
    for (auto& message : Complete(*found->second)) {
        out.push_back(std::move(message));
    }
    log_(login.openid() + " logs in");
    return out;
}

GameServer::Frames GameServer::CreatePlayer(Connection& connection,
                                            std::span<const std::uint8_t> body) {
    LOGIN_CS_CREATEPLAYER_PROTO create(body);
    const std::string openid = create.openid();
    auto found = games_.find(openid);
    // A repeated creation request keeps the existing game and ignores the new name; it is then
    // answered like a first one.
    if (found == games_.end()) {
        // Ids start at 1 and follow the order of creation: with two games in the map the next
        // player gets 3. This stays unique only while games are never erased.
        const int playerId = static_cast<int>(games_.size()) + 1;
        const std::string name = create.name().empty() ? openid : create.name();
        found = games_
                    .emplace(openid, std::make_unique<BoardGame>(tables_, rules_, seed_, openid,
                                                                 playerId, name, clock_, log_))
                    .first;
        log_("player created for " + openid);
    }
    connection.openid = openid;
    return Complete(*found->second);
}

// Works in two stages: the first switch takes the messages that may arrive without a game, the
// second those that need one. A new message id belongs in the second unless it must work before
// login. Runs with the mutex held, so games are never entered by two threads at once.
GameServer::Frames GameServer::Dispatch(Connection& connection, int msgId,
                                        std::span<const std::uint8_t> body) {
    switch (msgId) {
        case 1000:
            return Login(connection, body);
        case 1003:
            return CreatePlayer(connection, body);
        case 2000: {
            FRAME_SC_HEART_BEAT_PROTO beat;
            // The tick is shared by the whole server, so one client sees gaps when others beat in
            // between.
            beat.set_tick(++tick_);
            Frames out{PackSproto(beat)};
            // Without a game the beat is still answered, just with nothing from the game behind
            // it.
            if (BoardGame* game = GameOf(connection)) {
                for (auto& frame : game->Beat()) {
                    out.push_back(std::move(frame));
                }
            }
            return out;
        }
        default:
            break;
    }
    BoardGame* game = GameOf(connection);
    if (game == nullptr) {
        log_("message " + std::to_string(msgId) + " before a login is not served");
        return {};
    }
    // The set is touched only when the id and the prefix match. Attack and steal share it: an
    // account cut at its attack has its later steal served. This comes before the game is called,
    // so the cut request changes nothing there.
    if ((msgId == 3013 || msgId == 3018) && connection.openid.starts_with(kDropTripPrefix) &&
        droppedTrips_.insert(connection.openid).second) {
        log_("cutting the connection of " + connection.openid + " at its " +
             (msgId == 3013 ? "attack" : "steal"));
        connection.drop = true;
        return {};
    }
    switch (msgId) {
        case 2509: {
            PLAYERINFO_CS_VIDEO_REWARD_PROTO report(body);
            auto parameters = VideoParameters(report.exp());
            // Checked before anything is granted, so an unreadable report neither pays a reward
            // nor spends a ticket.
            if (!parameters) {
                log_("video report without a placement: " + report.exp());
                return {};
            }
            // The reward's frames go out ahead of the ticket's, and the ticket is spent whatever
            // the reward call returned.
            Frames out = game->VideoReward(parameters->first, parameters->second);
            if (report.type() == 2) {  // skipped with an ad-free ticket
                for (auto& frame : game->SpendTicket()) {
                    out.push_back(std::move(frame));
                }
            }
            return out;
        }
        case 2510: {
            PLAYERINFO_CS_GM_PROTO command(body);
            return game->TesterCommand(command.type(), command.num());
        }
        case 2511:  // the advert's own count of a watched video; the reward came with 2509
            return game->VideoWatched();
        case 2512:
            return game->GetMoney();
        case 2514:
            return game->Rate(PLAYERINFO_CS_SCORE_PROTO(body).score());
        case 2517: {
            PLAYERINFO_CS_LOGO_COUNT_PROTO report(body);
            return game->PromotionReport(report.ad_id(), report.type());
        }
        case 3000:
            return game->Roll();
        case 3013:
            return game->Attack();
        case 3018:
            return game->Steal();
        // This and the other requests that return an empty list change the game without any reply,
        // which to the caller looks the same as a message that was not served; only the log tells
        // them apart.
        case 3023:
            game->ChangeActor(KORVAN_CS_CHANGE_ACTOR_PROTO(body).actor_id());
            return {};
        case 3024:
            game->ChangeTheme(KORVAN_CS_CHANGE_THEME_PROTO(body).theme_id());
            return {};
        case 3025:
            game->ChangeBrick(KORVAN_CS_CHANGE_BRICK_PROTO(body).brick_id());
            return {};
        case 3027:
            game->ToggleTest();
            return {};
        case 3036:
            return game->AcceptProp(KORVAN_CS_PROP_PLACE_PROTO(body).prop_id());
        case 3040:
            return game->ChangeMap();
        case 3042:
            return game->ClaimMapReward(KORVAN_CS_MAP_REWARD_PROTO(body).id());
        case 3044:
            return game->GuideDone(KORVAN_CS_GUIDE_PROTO(body).guide());
        case 3046:
            return game->OpenEnvelope();
        case 3048:
            return game->ToggleBgm();
        case 3049:
            return game->ToggleVolume();
        case 5003:
            return game->Reform();
        case 5005:
            return game->LevelUp();
        case 6003: {
            ACTIVITY_CS_AIM_PROTO claim(body);
            return game->ClaimAim(claim.day(), claim.type());
        }
        case 6006:
            return game->ClockIn();
        case 6008:
            return game->FreeADClaim(ACTIVITY_CS_AD_FREE_PROTO(body).ad_free_id());
        case 6011:
            return game->PiggyGet();
        case 6017:
            return game->FreeADBuy(ACTIVITY_CS_AD_BUY_PROTO(body).ad_free_id());
        case 8001:
            return game->ActiveInfo();
        case 8003:
            return game->ActiveAddress(ORDER_CS_ACTIVE_ADDRESS_PROTO(body).address());
        // Both windows end in the same call, so the game cannot tell which one was used.
        case 8004:  // cash-out from the cash-ten window
        case 8015:  // redeem from its step window
            return game->ActiveOut();
        case 8005:
            return game->OrderList(ORDER_CS_LIST_PROTO(body).mold());
        case 8007: {
            ORDER_CS_GET_PROTO get(body);
            return game->OrderGet(get.mold(), get.money());
        }
        case 8009: {
            ORDER_CS_PLACE_PROTO place(body);
            return game->OrderPlace(place.mold(), place.money(), place.address());
        }
        case 8010: {
            ORDER_CS_UP_ORDER_PROTO up(body);
            return game->OrderUp(up.mold(), up.money(), up.type());
        }
        case 8011: {
            ORDER_CS_REDEEM_AGAIN_PROTO again(body);
            // Message 8016 below calls the same method with the same three fields; the last
            // argument, false here and true there, is all that separates the two.
            return game->OrderAgain(again.mold(), again.money(), again.type(), false);
        }
        case 8012:
            return game->PuzzleOrder();
        case 8014:
            return game->PuzzleOut(ORDER_CS_PUZZLE_OUT_PROTO(body).address());
        case 8016: {
            ORDER_CS_CHECK_AGAIN_PROTO check(body);
            return game->OrderAgain(check.mold(), check.money(), check.type(), true);
        }
        case 7511: {
            ACTIVE_CS_EXPECT_MONEY_PROTO expect(body);
            // An absent mold is passed on as no value, which keeps it distinct from any number the
            // client might send, zero included.
            return game->ExpectMoney(
                expect.way(), expect.HasMold() ? std::optional<int>(expect.mold()) : std::nullopt);
        }
        case 7513:
            return game->FreeSpin();
        // An unknown id is logged and answered with nothing; the connection stays open and logged
        // in.
        default:
            log_("message " + std::to_string(msgId) + " not served");
            return {};
    }
}

}  // namespace diceboard::devserver
