#pragma once

#include <memory>

#include "game/board/TigerData.h"
#include "game/board/WheelData.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The server-driven mini-games' results: one record for the slot machine and one for the
// bet turntable, each replaced by the next message of its kind.
class PlayEventManager : public SingletonTemplate<PlayEventManager>, public I_Manager {
  public:
    PlayEventManager() = default;

    // Made anew by every Init(); the members carry their records' names, hence the
    // qualified types.
    std::shared_ptr<diceboard::TigerData> TigerData;
    std::shared_ptr<diceboard::WheelData> WheelData;

    // Fresh records, the message listeners, and a fresh reward flow.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    void Dispose() override {}

    // Message handlers.
    void TigerJackpotData(std::shared_ptr<sproto::SprotoRecord> message);
    void TigerHistoryMaxData(std::shared_ptr<sproto::SprotoRecord> message);
    void TigerResult(std::shared_ptr<sproto::SprotoRecord> message);
    void ResultData(std::shared_ptr<sproto::SprotoRecord> message);
};

}  // namespace diceboard
