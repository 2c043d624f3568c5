#pragma once

#include <memory>

#include "messages/ACTIVE.h"

namespace diceboard {

// The bet turntable's latest result: `id` of the sector to stop on.
class WheelData {
  public:
    std::shared_ptr<ACTIVE_SC_TURNTABLE_PROTO> resultData;
    int Cost = 0;

    // Stores the message, then OnWheelData.
    void SetResultData(std::shared_ptr<ACTIVE_SC_TURNTABLE_PROTO> message);
    // Stores the cost, then OnLvCtrlUpdata.
    void SetCost(int _cost);
};

}  // namespace diceboard
