#pragma once

#include "platform/app/Clock.h"

namespace diceboard::platform::app {

// The executable's clock: std::chrono::steady_clock, the system wall clock and
// the local time zone of the process.
class SteadyClock final : public Clock {
  public:
    std::chrono::nanoseconds Now() const override;
    WallTime UtcNow() const override;
    std::chrono::seconds UtcOffset(WallTime utc) const override;
    void SleepUntil(std::chrono::nanoseconds deadline) override;
};

}  // namespace diceboard::platform::app
