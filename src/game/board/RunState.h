#pragma once

#include <cstdint>

namespace diceboard {

// The slot machine's run phase; the window refuses a start while the phase is above Normal.
enum class RunState : std::int32_t {
    None = 0,
    Normal = 2,
    Runing = 4,
    WillReduce = 8,
    Reduce = 16,
    Result = 64,
};

}  // namespace diceboard
