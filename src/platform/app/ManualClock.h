#pragma once

#include <chrono>

#include "platform/app/Clock.h"

namespace diceboard::platform::app {

class Application;

// A clock that moves only when told to; tests step frames with it. Wall time
// starts at a fixed instant (settable) and moves with Now().
class ManualClock final : public Clock {
  public:
    ManualClock();

    std::chrono::nanoseconds Now() const override { return now_; }
    WallTime UtcNow() const override;
    std::chrono::seconds UtcOffset(WallTime) const override { return offset_; }
    // Moves the time forward to `deadline` instead of waiting.
    void SleepUntil(std::chrono::nanoseconds deadline) override;

    void Advance(std::chrono::nanoseconds by) { now_ += by; }
    void AdvanceSeconds(double seconds);
    // The wall-clock instant that corresponds to the current Now().
    void SetUtcNow(WallTime utc);
    void SetUtcOffset(std::chrono::seconds offset) { offset_ = offset; }

  private:
    std::chrono::nanoseconds now_{0};
    WallTime utcAtZero_;
    std::chrono::seconds offset_{0};
};

// Advances `clock` by `frameSeconds` and runs one frame of `app`, `frames` times.
void StepFrames(Application& app, ManualClock& clock, int frames, double frameSeconds);

}  // namespace diceboard::platform::app
