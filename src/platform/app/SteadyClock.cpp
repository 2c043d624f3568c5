/*
 * Gives the process its time: a monotonic reading that intervals and sleeps are measured on, the
 * system wall clock, and the local zone's offset from UTC at a given instant.
 */
#include "platform/app/SteadyClock.h"

#include <ctime>
#include <thread>

namespace diceboard::platform::app {

std::chrono::nanoseconds SteadyClock::Now() const {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

Clock::WallTime SteadyClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

std::chrono::seconds SteadyClock::UtcOffset(WallTime utc) const {
    std::time_t t = std::chrono::system_clock::to_time_t(utc);
    std::tm local{};
    if (localtime_r(&t, &local) == nullptr) {
        return std::chrono::seconds(0);
    }
    return std::chrono::seconds(local.tm_gmtoff);
}

void SteadyClock::SleepUntil(std::chrono::nanoseconds deadline) {
    // The deadline is on Now()'s scale, not wall time; one already past returns without sleeping.
    std::chrono::nanoseconds left = deadline - Now();
    if (left > std::chrono::nanoseconds::zero()) {
        std::this_thread::sleep_for(left);
    }
}

}  // namespace diceboard::platform::app
