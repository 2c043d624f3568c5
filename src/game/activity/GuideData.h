#pragma once

#include <optional>

#include "config/Tables.h"

namespace diceboard {

// The tutorial's step as the server last sent it, and the table row shown for it.
class GuideData {
  public:
    // The step number last received; 1 for a new record.
    int CurStep() const { return curStep_; }
    // The row shown for the step; none past the last step.
    std::optional<GuideDB> CfgData;

    // The first tutorial row whose key is `id` (0: the current step), or none.
    std::optional<GuideDB> GetCfg(int id) const;
    // Takes the step and its row (the row of its mainId when that differs), then fires
    // OnGuideStep.
    void SetStep(int step);
    // Whether the step may show: steps of opCode 4 and 5 wait for the main screen and a
    // cash balance (PP for 4, AMZ for 5) of at least args whole units.
    bool GetCondition() const;

  private:
    int curStep_ = 1;
};

}  // namespace diceboard
