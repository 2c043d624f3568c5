#pragma once

#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config/Tables.h"
#include "game/board/KorvanData.h"
#include "game/board/MapGrid.h"
#include "game/board/TyEventData.h"
#include "messages/KORVAN.h"
#include "platform/core/Delegate.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Timers.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

class UIRunEffect;

// The controller of the board turn and the owner of the board state: it keeps the map,
// dice-stock, target and pawn-roster messages, collects the events of a turn cell by cell
// as the server sends them, shows the roll when the dice result arrives, hops the pawn
// along the cells once the point display lets it go, and plays the events of the cell
// where the pawn stops. The turn is one chain of callbacks (tweens, timers, windows);
// nothing waits.
class KorvanManager : public SingletonTemplate<KorvanManager>, public I_Manager {
  public:
    KorvanManager();

    // The board state; a new record at every Init().
    std::shared_ptr<KorvanData> Data;
    // The events of the current turn by cell, in the order the cells first got one (the
    // pawn's path); the cells in that order.
    std::vector<std::pair<int, std::vector<TyEventData>>> eventDict;
    // The path of the current turn: the cells of eventDict when the dice result came.
    std::vector<int> GridList;
    // The lap goal reached during this turn.
    std::optional<GoalDB> goalData;
    // The gold and diamonds gained along the path.
    int goldSum = 0;
    int diamSum = 0;
    // Map number of a map reward being claimed; -1 for none.
    int previewAwardmapid = -1;
    // The target while the player is on another player's board.
    std::shared_ptr<KORVAN_SC_TARGET_PROTO> TargetData;
    // The last dice result came without any cell event.
    bool isFrozen = false;
    // Seconds of the hop under way.
    float moveTimer = 0.2f;
    // The path's cells, the pawn's point on each, the hop under way and its one point.
    std::vector<std::shared_ptr<MapGrid>> itemList;
    std::vector<platform::scene::Vector3> pathPoint;
    int curPoint = 0;
    std::vector<platform::scene::Vector3> tempList;
    // A change-map box waits for the player's confirmation.
    bool isExistChangeMapTips = false;

    // The player is on another player's board.
    bool isOther() const { return TargetData != nullptr; }

    // A new record, the turn emptied, then the message listeners and the pawn's start.
    void Init() override;
    // The record stops counting and the turn's timers go; the listeners go when the game
    // manager empties the event bus.
    void Dispose() override;
    // The main scene is up: the board and the pawn are built under the main layer, and
    // the dice of skin 1 is recorded.
    void InitKorvan();

    // The record's ids; 0 or less (or no record yet) is logged and read as 1.
    int GetThemeID() const;
    int GetGridId() const;
    int GetBrickId() const;
    // The pawn: the record's actor_id (0 or less logged and read as 1); always 3 in
    // review mode. Setting it changes the record and fires OnRoleChange; 0 or less is
    // refused with a log line.
    int RoleId() const;
    void set_RoleId(int value);

    // Appends the event to the cell's list; a cell's first event puts it on the path.
    void GridEventHandler(int grid, TyEventData args);
    // The events of a cell of this turn; none when the cell has none.
    const std::vector<TyEventData>* EventsOf(int grid) const;

    // Message handlers.
    void KorvanDice(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanMap(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanDiceInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridGOLD(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridDIAMOND(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridGAMEROOM(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridTURNTABLE(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridTIGER(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridPP(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridAMZ(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridGift(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanPuzzle(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridTURN(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridAtk(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridSteal(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridShield(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanGridRandom(std::shared_ptr<sproto::SprotoRecord> message);
    void CardPlace(std::shared_ptr<sproto::SprotoRecord> message);
    void NewGridVideo(std::shared_ptr<sproto::SprotoRecord> message);
    void SetTargetData(std::shared_ptr<sproto::SprotoRecord> message);
    void OnActorList(std::shared_ptr<sproto::SprotoRecord> message);
    void OnActorUnlock(std::shared_ptr<sproto::SprotoRecord> message);

    // ---- lap count and map change ----------------------------------------------

    // The lap check at the end of a turn that crossed the lap cell, stopping there or not:
    // a lap count reached in the turn that opens a map asks the server for it and opens
    // the confirm box; otherwise the lap-count rules look at the new count and the event
    // ends.
    void CheckMapChange();
    // The lap check of the turn just played, once its stop cell's events are over.
    void LapCheckAfterEvents();
    // Confirm action of the change-map box: the transition to the new board.
    void NextMap();
    // At the transition's "best": the stored map record's board, then the next lap.
    void NextMapCall();
    // The map-completion rewards; a pending claim gets its toast.
    void OnKorvaMapReward(std::shared_ptr<sproto::SprotoRecord> message);

    // ---- attack and steal ------------------------------------------------------

    // The board state: 1 on the target's board for an attack, 2 for a steal, 0 home.
    void TriggerAtk();
    void TriggerSteal();
    void GoHome();
    // The steal window's exit: type 2 shows the gold stolen, then the way home.
    void ShowResult(int type);
    // The curtain on the way home after a steal, home 0.75 s later.
    void ShowMapPassing();
    void TimeOver(const std::any& param);
    void AtkResponse(std::shared_ptr<sproto::SprotoRecord> message);
    void AtkResult(std::shared_ptr<sproto::SprotoRecord> message);
    void OnAttackNotice(std::shared_ptr<sproto::SprotoRecord> message);
    void OnStealReponse(std::shared_ptr<sproto::SprotoRecord> message);
    void OnStealResult(std::shared_ptr<sproto::SprotoRecord> message);
    void OnStealNotice(std::shared_ptr<sproto::SprotoRecord> message);

    // ---- the pawn's path and the playback ------------------------------------

    // OnBeginMove: builds the path and starts the first hop; nothing for a frozen roll.
    void OnRoleMove();
    // One hop, or the end of the path.
    void BeginJump();
    // Waypoint callback of a hop; only its start (0) acts.
    void OnWaypointChange(int index);
    // End of the path: the lap goal's reward, or a short pause.
    void DelayComplete();
    // What the lap-goal windows run when they close.
    void ContinuePlay() { PathCompleteCall({}); }
    // Plays the last cell's events, then empties the turn; also a timer callback.
    void PathCompleteCall(const std::any& param);
    // One event of the last cell; `eventData` is its cell's event row, if any.
    void PlayEventTips(const TyEventData& item, const std::optional<EventDB>& eventData);
    // The window or request of one event, then the release.
    void SpecialEvents(KorvanEvent key, int value, int addV);
    // Ends an event: the dice button is released unless the player is on another board.
    void DelayOpenRun();
    // The turn's gain totals for the main screen's counters: type 1 gold, 2 diamonds.
    void ShowLastMoney(int type, int addNum);
    // One vibration pulse (timer callback).
    void HapticOne(const std::any& param);
    // A new pass label, for the object pool.
    std::shared_ptr<UIRunEffect> CreateRunEffect();

    // The tip shown when the server refuses a roll.
    static constexpr int kDiceRefusedTip = 191;
    // The tip shown when the server refuses an attack or a steal.
    static constexpr int kTargetRefusedTip = 192;
    // The change-map box's text ({0}: the lap count) and its confirm label.
    static constexpr int kChangeMapTip = 102;
    static constexpr int kChangeMapConfirmTip = 103;
    // The toast of a map reward taken ({0}: the reward).
    static constexpr int kMapRewardTip = 108;

  private:
    // Loads the package of an attack or a steal, then the transition to the target.
    void StartTrip(KorvanEvent key);
    // The lap goal of a lap count, if a goal row has it.
    static std::optional<GoalDB> GoalOf(int laps);
    // Registers a listener for messages of class T.
    template <class T>
    void Listen(void (KorvanManager::*handler)(std::shared_ptr<sproto::SprotoRecord>));
    // The pawn's node, if there is a pawn.
    static std::shared_ptr<platform::scene::Node> PawnNode();

    // The number the server gave each cell of itemList: its events are kept under it.
    std::vector<int> pathGrids_;
    // The lap counts the turn's lap messages brought, in arrival order.
    std::vector<int> lapsOfTurn_;
    // The lap check of a turn waits until the stop cell's events are over: their windows
    // closed, the player home from a trip. The counts it checks, and whether it waits.
    std::vector<int> pendingLaps_;
    bool lapCheckPending_ = false;
    // A trip to a target's board is on its way: its package loads or its curtain closes.
    bool tripPending_ = false;
    // Event windows whose package is still loading.
    int eventLoads_ = 0;
    // The stop cell's events are over: nothing of theirs is open or on its way.
    bool StopEventsOver() const;
    // Runs the waiting lap check once the stop cell's events are over; a frame callback
    // while it waits.
    void TryLapCheck(const std::any& param);
    // Loads the package of an event window, counted until it is loaded.
    void LoadEventPackage(const std::string& package, const std::function<void()>& open);
    platform::Delegate<void()> onBeginMove_;
    platform::uikit::Timers::Callback pathComplete_;
    platform::uikit::Timers::Callback hapticOne_;
    platform::uikit::Timers::Callback timeOver_;
    platform::uikit::Timers::Callback lapCheck_;
};

}  // namespace diceboard
