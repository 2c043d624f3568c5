#pragma once

#include <memory>

#include "game/board/BuildData.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

class FUI;

// The player's building: keeps the server's building records, applies the reform step,
// the reset after a level-up and the repair locally, and tells the top bar and the
// building windows about each change.
class BuildManager : public SingletonTemplate<BuildManager>, public I_Manager {
  public:
    BuildManager() = default;

    // Made anew by every Init().
    std::shared_ptr<BuildData> Data;
    // The level-up window while it is open; the window sets and clears it.
    std::shared_ptr<FUI> openGoldUI;

    // A new record, then the message listeners.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}

    // The building button and the board's safe box: the level-up window, except on
    // another player's board, before the first building record or while damaged.
    void OnShowBuildUp();
    // The gold offer arrived: the open level-up window's matte goes to its second state,
    // behind the gold window.
    void ShowGetGold();

    // Message handlers.
    void BuildInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void BuildUpInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void BuildUpResponse(std::shared_ptr<sproto::SprotoRecord> message);
    void BuildReformResponse(std::shared_ptr<sproto::SprotoRecord> message);
    void BuildUpResult(std::shared_ptr<sproto::SprotoRecord> message);
    void GetGoldInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void FreeCallback(std::shared_ptr<sproto::SprotoRecord> message);
    void RedCallback(std::shared_ptr<sproto::SprotoRecord> message);
    void GetGoldCallback(std::shared_ptr<sproto::SprotoRecord> message);
    void RepairInfo(std::shared_ptr<sproto::SprotoRecord> message);
    void RepairReponese(std::shared_ptr<sproto::SprotoRecord> message);
};

}  // namespace diceboard
