#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "BoardTables.h"
#include "DailyState.h"
#include "GameRandom.h"
#include "GameRules.h"
#include "PlayerState.h"
#include "ServerClock.h"
#include "sproto/SprotoRecord.h"

namespace diceboard::devserver {

// The server's side of one player's game: every request of the board, the
// player and the reward claims changes the player's state by the tables and
// the rules, and answers with the frames to send, in order. The server owns
// every balance; the client only shows what these frames carry. Not thread-safe.
class BoardGame {
  public:
    using Frames = std::vector<sproto::Bytes>;
    using Clock = ServerClock;  // seconds, never going back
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

    // ---- the daily features (BoardGameDaily.cpp) ----
    const DailyState& Daily() const { return daily_; }
    // Empties the piggy bank once its wait is over; before, its record alone.
    Frames PiggyGet();
    // The records whose time has come since they last went out, sent with the heartbeat's
    // answer: the piggy bank once its wait is over, so that its window may empty it.
    Frames Due();
    // Today's clock-in; the fourth needs the day's videos. A refusal sends the record.
    Frames ClockIn();
    // A ladder row's free and third rewards, once the row is reached and not yet taken.
    Frames FreeADClaim(int adFreeId);
    Frames FreeADBuy(int adFreeId);
    // A granted video of a daily placement (a privilege, the ladder's super reward); none
    // for the other placements.
    std::optional<Frames> DailyVideo(int placement, const std::vector<int>& args);
    // A video skipped with an ad-free ticket spends one.
    Frames SpendTicket();
    // A watched video counts toward the day's videos.
    Frames VideoWatched();
    // Tasks, gift boxes, seven-day sign-in and targets (BoardGameTasks.cpp).
    // The claim of a seven-day target task without a cash reward.
    Frames ClaimAim(int day, int type);
    // Cash-out orders (BoardGameOrders.cpp): the list of one balance, one order, its
    // placing with the payout account, moving it on after a done stage, the retries of a
    // lapsed stage; the cash-ten order; the phone-puzzle order and its payout. `type` is
    // the order kind: 0 regular, 3 cash-ten, 4 phone puzzle.
    Frames OrderList(int mold);
    Frames OrderGet(int mold, int money);
    Frames OrderPlace(int mold, int money, const std::string& account);
    Frames OrderUp(int mold, int money, int type);
    Frames OrderAgain(int mold, int money, int type, bool lastStage);
    Frames ActiveInfo();
    Frames ActiveAddress(const std::string& account);
    Frames ActiveOut();
    Frames PuzzleOrder();
    Frames PuzzleOut(const std::string& address);

    // The lucky wheel's free spin of the day: pays the spin's pending preview.
    Frames FreeSpin();

    // The debug panel's commands (BoardGameTester.cpp), each with the records it changes:
    // type 4 PP and 5 AMZ (cents), 6 watched videos, 7 puzzle pieces, 8 dice, 9 ad-free
    // tickets. The debug console's own: 10 the point (1 to 6, times 1) of the next roll
    // not yet set, 11 the building's gold offer of that much gold, 12 the god card of that
    // prop id (above 100009) lands on the first plain cell ahead of the pawn.
    Frames TesterCommand(int type, int num);
    // The building's gold offer taken by its video: the gold is paid once per time left.
    Frames FreeGold();

    // The tutorial (BoardGameGuide.cpp).
    // The step a player is on, when it has a row of the tutorial table.
    void GuideStep(Frames& out) const;
    // The client reports the step of that key done: the next step follows (past the
    // last one, a step without a row, which ends the tutorial on the client).
    Frames GuideDone(int key);

    // What the server sends by itself with a heartbeat answer: the dice stock once a die
    // has come back, the rating switch once it has changed.
    Frames Beat();
    // The player's rating: the prompt is not offered again.
    Frames Rate(int stars);
    // The client's report of the cross-promotion page (`type` 1 shown, 2 tapped): logged,
    // not answered.
    Frames PromotionReport(int promotionId, int type);

  private:
    // The task and seven-day records of the start, each only with its table rows.
    void TaskStartMessages(Frames& out);
    // A played turntable or slot machine (the preview's source) is counted.
    void CountPlay(Frames& out, int way);
    // A granted video is counted and the placements of the tasks and the seven-day
    // features are served; true when nothing else is to be paid for it.
    bool TaskVideo(Frames& out, int placement, const std::vector<int>& args);
    // Progress of a task table kind (`success_type`) and of a seven-day target kind.
    int TaskProgress(int successType) const;
    int AimProgress(int type) const;
    int LoginDay() const;
    bool SignedToday() const;
    void TaskRecords(Frames& out) const;
    void ActivityRecords(Frames& out) const;
    // Marks a finished seven-day task claimed; false when it cannot be claimed.
    bool TakeAim(int day, int type, bool cash);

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
    PlayerState::Preview LuckySpin(Frames& out);
    PlayerState::Preview Turntable(Frames& out);
    Frames LuckyBoxReward(const std::vector<int>& args);
    void Music(Frames& out) const;
    OrderRecord* OrderOf(int mold, int money, int type);
    // A granted video counts toward each order that still waits for videos.
    void CountOrderVideo();
    void Advance(OrderRecord& order) const;
    void StartStage(OrderRecord& order, int status) const;
    void SendOrder(Frames& out, const OrderRecord& order, int type) const;
    const GuideDB* GuideRow(int step) const;

    // The daily features' records after the login, and a roll's share of them.
    void DailyStart(Frames& out);
    void DailyRoll();
    void DailyDay();
    std::int64_t Day() const;
    void ActivityBase(Frames& out) const;
    void PiggyRecord(Frames& out) const;
    void PrivilegeRecord(Frames& out) const;
    void ClockRecord(Frames& out) const;
    // Seconds left of the cash-out activity, which runs from the player's creation.
    int ActivityClock() const;
    // The rating switch: 0 (the prompt may be offered) once the player has made enough
    // laps and has not rated yet.
    void ScoreRecord(Frames& out);
    void FreeADRecord(Frames& out) const;
    void PayDaily(Frames& out, int kind, int amount);
    int PrivilegeSeconds(int id) const;
    // The slot machine's jackpot and, after a first win, the best one.
    void SlotBoard(Frames& out) const;
    // A paid slot preview: a new best win is announced.
    void SlotWon(Frames& out, const PlayerState::Preview& paid);

    const BoardTables& tables_;
    const GameRules& rules_;
    Clock clock_;
    Log log_;
    GameRandom random_;
    PlayerState state_;
    DailyRules dailyRules_;
    DailyState daily_;
    OrderRules orderRules_;
};

}  // namespace diceboard::devserver
