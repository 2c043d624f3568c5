/*
 * Keeps one monotonic counter and derives wall time from it, so advancing the counter moves both
 * together.
 */
#include "platform/app/ManualClock.h"

#include <cmath>

#include "platform/app/Application.h"

namespace diceboard::platform::app {

// 2024-01-01T00:00:00Z: a fixed start so that tests see the same dates on every run.
ManualClock::ManualClock()
    : utcAtZero_(std::chrono::sys_seconds(std::chrono::seconds(1704067200))) {}

Clock::WallTime ManualClock::UtcNow() const {
    return utcAtZero_ + std::chrono::duration_cast<WallTime::duration>(now_);
}

void ManualClock::SleepUntil(std::chrono::nanoseconds deadline) {
    // A deadline already passed must not turn time back.
    if (deadline > now_) {
        now_ = deadline;
    }
}

void ManualClock::AdvanceSeconds(double seconds) {
    // Rounded, not cut: 1/60 s becomes 16,666,667 ns.
    now_ += std::chrono::nanoseconds(static_cast<std::int64_t>(std::llround(seconds * 1e9)));
}

void ManualClock::SetUtcNow(WallTime utc) {
    // With 5 s elapsed the base becomes utc - 5 s, so UtcNow() gives utc.
    utcAtZero_ = utc - std::chrono::duration_cast<WallTime::duration>(now_);
}

void StepFrames(Application& app, ManualClock& clock, int frames, double frameSeconds) {
    for (int i = 0; i < frames; ++i) {
        // Advanced first, so the frame sees the new time.
        clock.AdvanceSeconds(frameSeconds);
        app.RunFrame();
    }
}

}  // namespace diceboard::platform::app
