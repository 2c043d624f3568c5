#pragma once

// A game server fed with encoded client frames on a manual clock, and the
// decoded frames it answers with.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameServer.h"
#include "ServerClock.h"
#include "messages/KORVAN.h"
#include "messages/LOGIN.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"

namespace diceboard::devserver {

// The frames of one answer, decoded in order.
struct Answers {
    std::vector<Frame> frames;

    std::vector<std::int64_t> Ids() const {
        std::vector<std::int64_t> ids;
        for (const Frame& frame : frames) {
            ids.push_back(frame.msgId);
        }
        return ids;
    }
    // Every message of one class, in order.
    template <class T>
    std::vector<T> All() const {
        std::vector<T> found;
        for (const Frame& frame : frames) {
            if (auto* message = dynamic_cast<const T*>(frame.message.get())) {
                found.push_back(*message);
            }
        }
        return found;
    }
    // The one message of a class; a failure when there is not exactly one.
    template <class T>
    T One() const {
        std::vector<T> found = All<T>();
        EXPECT_EQ(found.size(), 1u) << T::kTypeName;
        return found.empty() ? T{} : found.front();
    }
};

inline Answers Decode(const GameServer::Frames& frames) {
    Answers answers;
    for (const auto& bytes : frames) {
        answers.frames.push_back(ReadFrame(bytes));
        EXPECT_NE(answers.frames.back().message, nullptr)
            << "unknown message " << answers.frames.back().msgId;
    }
    return answers;
}

// ---- table rows ------------------------------------------------------------

// The cells 1..N of a map, with these event ids in loop order, on a row of the grid.
inline std::vector<MapsDB> MapRows(int mapId, const std::vector<int>& eventIds) {
    std::vector<MapsDB> rows;
    for (std::size_t i = 0; i < eventIds.size(); ++i) {
        MapsDB row;
        row.set_id(static_cast<int>(i) + 1);
        row.set_maps(mapId);
        row.set_check(static_cast<int>(i) + 1);
        row.set_x_coordinate(static_cast<int>(i) + 1);
        row.set_y_coordinate(1);
        row.set_event_id(eventIds[i]);
        rows.push_back(row);
    }
    return rows;
}

inline GoalDB GoalRow(int goal, int prop, int num) {
    GoalDB row;
    row.set_goal(goal);
    row.set_prop(prop);
    row.set_num(num);
    return row;
}

inline MapsOpenDB OpeningRow(int map, int group, int prop, int num) {
    MapsOpenDB row;
    row.set_map(map);
    row.set_group(group);
    row.set_prop(prop);
    row.set_num(num);
    return row;
}

inline RandomEventDB RandomRow(int key, int type, int propId, int num, int probability) {
    RandomEventDB row;
    row.set_key(key);
    row.set_type(type);
    row.set_prop_id(propId);
    row.set_num(num);
    row.set_probability(probability);
    return row;
}

inline PropDB PropRow(int propId, std::string happenText) {
    PropDB row;
    row.set_prop_id(propId);
    row.set_happen_text(std::move(happenText));
    return row;
}

// ---- client messages ---------------------------------------------------------

// A granted rewarded video's report of an advert placement, with its extra arguments
// (`exp1`, `exp2`, ...); type 3 is a video watched to its end.
inline PLAYERINFO_CS_VIDEO_REWARD_PROTO VideoReport(int placement, std::vector<int> args = {},
                                                    int type = 3) {
    std::string exp = "{\"id\":" + std::to_string(placement) + ",\"player_id\":1";
    for (std::size_t i = 0; i < args.size(); ++i) {
        exp += ",\"exp" + std::to_string(i + 1) + "\":" + std::to_string(args[i]);
    }
    PLAYERINFO_CS_VIDEO_REWARD_PROTO video;
    video.set_exp(exp + "}");
    video.set_type(type);
    return video;
}

inline RoleDB RoleRow(int id) {
    RoleDB row;
    row.set_id(id);
    return row;
}

inline BuildingDB BuildingRow(int level) {
    BuildingDB row;
    row.set_id(level);
    row.set_icon(level);
    return row;
}

// ---- the fixture -------------------------------------------------------------

// Event ids of the map table's cells.
enum : int {
    kPlainCell = 0,
    kStartCell = 1,
    kGameRoomCell = 2,
    kTurntableCell = 3,
    kSlotCell = 4,
    kAttackCell = 5,
    kShieldCell = 6,
    kStealCell = 7,
    kEnvelopeCell = 8,
    kRandomCell = 9,
    kPPCell = 10,
    kAMZCell = 11,
    kGiftCell = 12,
    kPuzzleCell = 13,
    kGoldCell = 14,
    kDiamondCell = 15,
};

class DevServerTest : public ::testing::Test {
  protected:
    DevServerTest() {
        // A roll is its point: no multipliers unless a test asks for them.
        rules.doublePercent = 0;
        rules.triplePercent = 0;
        rules.startDice = 50;
        tables.roles = {RoleRow(1), RoleRow(2), RoleRow(3)};
        tables.buildings = {BuildingRow(1), BuildingRow(2), BuildingRow(3)};
    }

    // A map whose cells after the start all carry one event: a roll from cell 1
    // of at most six cells always stops on it.
    void OneEventBoard(int eventId) {
        tables.maps =
            MapRows(1, {kStartCell, eventId, eventId, eventId, eventId, eventId, eventId, eventId});
    }

    void Start(std::uint32_t seed = 7) {
        server = std::make_unique<GameServer>(
            tables, seed, rules, ServerClock([this] { return now; }, clockSpeed),
            [this](const std::string& line) { logLines.push_back(line); });
    }

    Answers Send(GameServer::Connection& on, const sproto::SprotoRecord& message) {
        return Decode(server->Answer(on, PackSproto(message)));
    }
    Answers Send(const sproto::SprotoRecord& message) { return Send(connection, message); }

    // Logs a new account in and creates its player; the answer to the creation.
    Answers NewPlayer(GameServer::Connection& on, const std::string& openid) {
        LOGIN_CS_PROTO login;
        login.set_openid(openid);
        login.set_sid("token");
        login.set_platform("test");
        login.set_cookie(0);
        Answers first = Send(on, login);
        EXPECT_EQ(first.One<LOGIN_SC_PROTO>().errCode(), 15);
        LOGIN_CS_CREATEPLAYER_PROTO create;
        create.set_openid(openid);
        create.set_name(openid);
        return Send(on, create);
    }
    Answers NewPlayer(const std::string& openid = "p1") { return NewPlayer(connection, openid); }

    Answers Roll() { return Send(KORVAN_CS_DICE_PROTO{}); }

    PlayerState Player(const std::string& openid = "p1") const {
        PlayerState state;
        EXPECT_TRUE(server->Inspect(openid, [&](const PlayerState& s) { state = s; })) << openid;
        return state;
    }

    BoardTables tables;
    GameRules rules;
    std::int64_t now = 1000;  // game seconds
    double clockSpeed = 1;    // game seconds to a real one
    std::vector<std::string> logLines;
    std::unique_ptr<GameServer> server;
    GameServer::Connection connection;
};

}  // namespace diceboard::devserver
