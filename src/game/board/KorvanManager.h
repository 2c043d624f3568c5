#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "config/Tables.h"
#include "game/board/KorvanData.h"
#include "game/board/TyEventData.h"
#include "messages/KORVAN.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The controller of the board turn and the owner of the board state. This part keeps
// the map, dice-stock, target and pawn-roster messages, answers the board's getters and
// the pawn id, and starts the board and the pawn once the main scene is up.
class KorvanManager : public SingletonTemplate<KorvanManager>, public I_Manager {
  public:
    KorvanManager() = default;

    // The board state; a new record at every Init().
    std::shared_ptr<KorvanData> Data;
    // The events of the current turn by cell, in the order the cells first got one (the
    // pawn's path); the cells in that order.
    std::vector<std::pair<int, std::vector<TyEventData>>> eventDict;
    std::vector<int> GridList;
    // The lap goal reached during this turn.
    std::optional<GoalDB> goalData;
    // Map number of a map reward being claimed; -1 for none.
    int previewAwardmapid = -1;
    // The target while the player is on another player's board.
    std::shared_ptr<KORVAN_SC_TARGET_PROTO> TargetData;
    // A change-map box waits for the player's confirmation.
    bool isExistChangeMapTips = false;

    // The player is on another player's board.
    bool isOther() const { return TargetData != nullptr; }

    // A new record, the turn emptied, then the message listeners.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}
    // The main scene is up: the board and the pawn are built under the main layer.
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

    // Message handlers.
    void KorvanMap(std::shared_ptr<sproto::SprotoRecord> message);
    void KorvanDiceInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void SetTargetData(std::shared_ptr<sproto::SprotoRecord> message);
    void OnActorList(std::shared_ptr<sproto::SprotoRecord> message);
    void OnActorUnlock(std::shared_ptr<sproto::SprotoRecord> message);
};

}  // namespace diceboard
