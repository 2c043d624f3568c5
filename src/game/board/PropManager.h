#pragma once

#include <memory>
#include <optional>

#include "config/Tables.h"
#include "game/board/PropData.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The prop cards: the record of the player's cards and of the cards on the board, and
// the flags of a running target selection.
class PropManager : public SingletonTemplate<PropManager>, public I_Manager {
  public:
    PropManager() = default;

    // Made anew by every Init().
    std::shared_ptr<PropData> Data;
    // A target selection for a clearing card runs.
    bool IsClear = false;
    // A target selection in preview runs; the board treats it as IsClear.
    bool IsPriview = false;
    // Placing a card: 0 none, 1 placing, 2 placed and waiting for the server.
    int IsPlace = 0;

    // A new record, then the message listeners.
    void Init() override;
    void Dispose() override {}

    void PropList(std::shared_ptr<sproto::SprotoRecord> message);
    void MapPropList(std::shared_ptr<sproto::SprotoRecord> message);
    // The answer to a prop use: success ends the running selection or placement.
    void UsePropCall(std::shared_ptr<sproto::SprotoRecord> message);
    // A card landed on a cell: god cards play their animation and fly to it.
    void GridPlace(std::shared_ptr<sproto::SprotoRecord> message);

    // The first table row of the prop; none (logged) without one.
    static std::optional<PropDB> GetDB(int propId);

    // No placing, no selection.
    void ResetState();
};

}  // namespace diceboard
