#pragma once

#include <cstdint>

namespace diceboard {

// What a payout configuration asks of the player first.
struct PMaxConfigCondition {
    std::int32_t video = 0;
    std::int64_t online_time = 0;
};

}  // namespace diceboard
