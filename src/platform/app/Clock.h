#pragma once

#include <chrono>
#include <cstdint>

namespace diceboard::platform::app {

// Every read of time goes through a clock: the executable uses the steady
// clock, tests a manual one that they step.
class Clock {
  public:
    using WallTime = std::chrono::system_clock::time_point;

    virtual ~Clock() = default;

    // Monotonic time since an arbitrary origin.
    virtual std::chrono::nanoseconds Now() const = 0;
    // Wall-clock time (UTC).
    virtual WallTime UtcNow() const = 0;
    // How far local time is ahead of UTC at `utc`.
    virtual std::chrono::seconds UtcOffset(WallTime utc) const = 0;
    // Waits until Now() has reached `deadline`; returns at once when it has.
    virtual void SleepUntil(std::chrono::nanoseconds deadline) = 0;
};

}  // namespace diceboard::platform::app
