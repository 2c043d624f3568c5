/*
 * Scales elapsed real time into whole game seconds, turns game waits back into real seconds, and
 * checks the text of the speed that drives both.
 */
#include "ServerClock.h"

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>

namespace diceboard::devserver {
namespace {

double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

std::optional<double> ServerClock::ParseSpeed(std::string_view text) {
    if (text.empty() || text.size() > 32) {
        return std::nullopt;
    }
    // Digits and dots only, so the signs, exponents, blanks and "inf" that stod would take are
    // refused.
    for (char c : text) {
        if ((c < '0' || c > '9') && c != '.') {
            return std::nullopt;
        }
    }
    std::size_t used = 0;
    double speed = 0;
    try {
        speed = std::stod(std::string(text), &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    // stod stops at a second dot: "1.2.3" uses 3 of its 5 characters and is refused.
    if (used != text.size() || !std::isfinite(speed) || speed < 1 || speed > kMaxSpeed) {
        return std::nullopt;
    }
    return speed;
}

ServerClock ServerClock::Sped(double speed, std::function<double()> real) {
    if (!real) {
        real = SteadySeconds;
    }
    const double start = real();
    // Counted from the real clock's own reading, so that a speed of 1 is the steady clock.
    return ServerClock(
        [speed, start, real = std::move(real)] {
            // With start 100.5, speed 10 and a reading of 102.0 this gives floor(115.5) = 115.
            return static_cast<std::int64_t>(std::floor(start + (real() - start) * speed));
        },
        speed);
}

int ServerClock::RealSeconds(std::int64_t gameSeconds) const {
    if (gameSeconds <= 0) {
        return 0;
    }
    const double real = std::ceil(static_cast<double>(gameSeconds) / speed_);
    // Clamped before the cast, which is undefined for a double beyond int's range.
    return real >= static_cast<double>(std::numeric_limits<int>::max())
               ? std::numeric_limits<int>::max()
               : static_cast<int>(real);
}

}  // namespace diceboard::devserver
