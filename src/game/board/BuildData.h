#pragma once

#include <memory>

#include "messages/BUILD.h"

namespace diceboard {

// The player's building as the server last sent it. Each field holds the decoded message
// itself, none until its first message; the few local changes (a reform step, the reset
// after a level-up, the repair) write those objects in place, and the server's next
// building record replaces them.
class BuildData {
  public:
    // Level, reform steps towards the next level, shields, reform steps in all, damage.
    std::shared_ptr<BUILD_SC_PROTO> BaseInfo;
    // The level-up figures.
    std::shared_ptr<BUILD_SC_UP_INFO_PROTO> SafeInfo;
    // The gold window's offer.
    std::shared_ptr<BUILD_SC_GOLD_GET_PROTO> GetGoldInfo;
    // The repair offer of a damaged building.
    std::shared_ptr<BUILD_SC_REPAIR_INFO_PROTO> RepairInfo;
    // The last level-up result.
    std::shared_ptr<BUILD_SC_UP_RESULT_PROTO> buildUpData;
    // A shield was just granted from the privilege window: the next building record
    // announces it (OnAddShield) once.
    bool isTrigger = false;

    // Stores the record; with isTrigger set, OnAddShield and isTrigger cleared.
    void SetBaseInfo(std::shared_ptr<BUILD_SC_PROTO> message);
    void SetUpInfo(std::shared_ptr<BUILD_SC_UP_INFO_PROTO> message) {
        SafeInfo = std::move(message);
    }
    // Stores the result, remould back to 0, then OnBuildUpRefersh.
    void SetUpResult(std::shared_ptr<BUILD_SC_UP_RESULT_PROTO> message);
    void SetGetGoldInfo(std::shared_ptr<BUILD_SC_GOLD_GET_PROTO> message) {
        GetGoldInfo = std::move(message);
    }
    void SetRepairInfo(std::shared_ptr<BUILD_SC_REPAIR_INFO_PROTO> message) {
        RepairInfo = std::move(message);
    }
};

}  // namespace diceboard
