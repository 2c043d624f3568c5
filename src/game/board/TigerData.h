#pragma once

#include <memory>

#include "game/board/RunState.h"
#include "messages/ACTIVE.h"

namespace diceboard {

// The slot machine's latest server records: the spin result, the best win and the jackpot.
// Each setter keeps the message itself and announces it; the window and its reels re-read
// the record on the event.
class TigerData {
  public:
    RunState State = RunState::None;
    // Reel 1 shows `one`, reel 2 `two`, reel 3 `three`.
    std::shared_ptr<ACTIVE_SC_TIGER_PROTO> resultData;
    std::shared_ptr<ACTIVE_SC_TIGER_MAX_PROTO> historyMaxData;
    int JackpotData = 0;
    int Cost = 0;

    // JackpotData from the message, then OnJackpot (also for a jackpot of 0).
    void SetJackpot(const std::shared_ptr<ACTIVE_SC_TIGER_JACKPOT_PROTO>& message);
    // Stores the message, then OnHistoryMaxData.
    void SetHistroyMaxData(std::shared_ptr<ACTIVE_SC_TIGER_MAX_PROTO> message);
    // Stores the message, then OnTigerDataBack.
    void SetResultData(std::shared_ptr<ACTIVE_SC_TIGER_PROTO> message);
    // Stores the cost, then OnLvCtrlUpdata.
    void SetCost(int _cost);
};

}  // namespace diceboard
