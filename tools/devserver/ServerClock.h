#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

namespace diceboard::devserver {

// The game server's clock in whole seconds: a steady clock, optionally running a number
// of times faster than real time from the moment it is made, so that a long session's
// waits (dice coming back, a new day) pass in minutes.
class ServerClock {
  public:
    using Clock = std::function<std::int64_t()>;

    // The speed-up of a --clock-speed value: a decimal number from 1 to 100000; none for
    // any other text.
    static std::optional<double> ParseSpeed(std::string_view text);
    // Seconds since an arbitrary start, `speed` times as fast as `real` (steady seconds
    // with a fraction) from the clock's creation; never going back.
    static Clock Sped(double speed, std::function<double()> real = {});

    static constexpr double kMaxSpeed = 100000;
};

}  // namespace diceboard::devserver
