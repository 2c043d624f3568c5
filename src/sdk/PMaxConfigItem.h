#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "sdk/PMaxConfigCondition.h"
#include "sdk/PMaxConfigForm.h"

namespace diceboard {

// One payout configuration as the plug-in sends it.
struct PMaxConfigItem {
    std::int32_t id = 0;
    std::vector<PMaxConfigForm> form;
    // None when the payload has no "condition" (or null there).
    std::shared_ptr<PMaxConfigCondition> condition;
};

}  // namespace diceboard
