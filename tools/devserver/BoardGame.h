#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoardTables.h"
#include "GameRandom.h"
#include "GameRules.h"
#include "PlayerState.h"
#include "sproto/SprotoRecord.h"

namespace diceboard::devserver {

// The server's side of one player's game: every request of the board, the
// player and the reward claims changes the player's state by the tables and
// the rules, and answers with the frames to send, in order. The server owns
// every balance; the client only shows what these frames carry. Not thread-safe.
class BoardGame {
  public:
    using Frames = std::vector<sproto::Bytes>;
    using Clock = std::function<std::int64_t()>;  // seconds, never going back
    using Log = std::function<void(const std::string&)>;

    // Result codes of the answers.
    static constexpr int kOk = 0;
    static constexpr int kRefused = 1;
    static constexpr int kNoDice = 5;

    // A new player on the first map with the rules' starting balances.
    BoardGame(const BoardTables& tables, const GameRules& rules, std::uint32_t seed,
              std::string openid, int playerId, std::string name, Clock clock, Log log);

    const PlayerState& State() const { return state_; }

    // What the main screen needs after the login: profile, balances, map record,
    // dice, pawns, map rewards, props, sound switches, building, puzzle pieces,
    // rating and cross-promotion switches. A visit to another board or a result
    // window left open on an earlier connection is dropped.
    Frames StartMessages();

    // A roll: per cell entered, in path order, its gain and a lap message at cell 1;
    // the stop cell's event; then the dice stock and the result. Without dice the
    // result alone, refused.
    Frames Roll();
    // Moves on to the next map when the lap count has reached the current map's
    // opening row; either way the map record follows.
    Frames ChangeMap();

    Frames Attack();
    Frames Steal();

    // A reward preview of a source (`way`) and its choice (`mold`).
    Frames ExpectMoney(int way, std::optional<int> mold);
    // A granted rewarded video of an advert placement, with its extra arguments.
    Frames VideoReward(int placement, const std::vector<int>& args);
    // The empty claim of a result window or random-event pop-up.
    Frames GetMoney();
    Frames OpenEnvelope();
    Frames AcceptProp(int propId);
    Frames ClaimMapReward(int mapId);

    void ChangeActor(int actorId);
    void ChangeTheme(int themeId);
    void ChangeBrick(int brickId);
    void ToggleTest();
    Frames ToggleBgm();
    Frames ToggleVolume();

    Frames Reform();
    Frames LevelUp();

    // The lucky wheel's free spin of the day: pays the spin's pending preview.
    Frames FreeSpin();

  private:
    // Cell number -> event id of the current map; empty without rows.
    std::map<int, int> Cells() const;
    int FirstMapId() const;
    int NextMapId() const;
    int MaxBuildLevel() const;
    int UpRemould() const { return rules_.remouldBase + state_.buildLevel; }
    int UpGold() const { return rules_.upGoldPerLevel * state_.buildLevel; }
    bool RoleUnlocked(int actorId) const;

    void RecoverDice();
    int Cash();  // a cash amount in cents
    void PlaceProps();
    void CellGain(Frames& out, int cell, int eventId);
    void StopEvent(Frames& out, int cell, int eventId);
    void Target(Frames& out, int mold);
    // Pays a reward kind (1 diamonds, 2 gold, 3 dice, 4 PP, 5 AMZ, 7 puzzle
    // pieces); a negative amount takes it away, down to nothing.
    void PayReward(Frames& out, int kind, int amount);
    // Pays a preview and reports it as paid.
    void PayPreview(Frames& out, const PlayerState::Preview& preview);

    void Money(Frames& out) const;
    void DiceInfo(Frames& out);
    void MapRecord(Frames& out) const;
    void MapRewards(Frames& out) const;
    void PropCounts(Frames& out, std::optional<int> only) const;
    void PropMap(Frames& out) const;
    void Building(Frames& out) const;
    void BuildingUpInfo(Frames& out) const;
    // The lucky wheel and the bet turntable (BoardGameWheel.cpp).
    void Rotary(Frames& out) const;
    // The lucky wheel of today, started afresh on a new day.
    PlayerState::LuckyWheel& WheelToday();
    PlayerState::LuckyWheel WheelOfToday() const;
    std::int64_t Today() const;
    PlayerState::Preview LuckySpin(Frames& out);
    PlayerState::Preview Turntable(Frames& out);
    Frames LuckyBoxReward(const std::vector<int>& args);
    void Music(Frames& out) const;

    const BoardTables& tables_;
    const GameRules& rules_;
    Clock clock_;
    Log log_;
    GameRandom random_;
    PlayerState state_;
};

}  // namespace diceboard::devserver
