#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace diceboard::devserver {

class ServerClock;

// A reading of seconds that is not a ServerClock itself.
template <class F>
concept SecondsReading = std::invocable<F&> && !std::same_as<std::remove_cvref_t<F>, ServerClock>;

// The game server's clock in whole seconds: a steady clock, optionally running a number
// of times faster than real time from the moment it is made, so that a long session's
// waits (dice coming back, a new day) pass in minutes. The client counts every remaining
// time it is sent down in real seconds, so each goes out through RealSeconds().
class ServerClock {
  public:
    using Now = std::function<std::int64_t()>;

    ServerClock() = default;
    // Game seconds read from `now`, which runs `speed` times as fast as real time. Not
    // explicit: any reading of seconds serves as a clock of real speed.
    template <SecondsReading F>
    ServerClock(F now, double speed = 1) : now_(std::move(now)), speed_(speed) {}

    std::int64_t operator()() const { return now_(); }
    explicit operator bool() const { return static_cast<bool>(now_); }
    double Speed() const { return speed_; }

    // The real seconds that `gameSeconds` of this clock take, rounded up so that a
    // countdown the client shows never ends before the server's wait does; 0 for none.
    int RealSeconds(std::int64_t gameSeconds) const;

    // The speed-up of a --clock-speed value: a decimal number from 1 to 100000; none for
    // any other text.
    static std::optional<double> ParseSpeed(std::string_view text);
    // Seconds since an arbitrary start, `speed` times as fast as `real` (steady seconds
    // with a fraction) from the clock's creation; never going back.
    static ServerClock Sped(double speed, std::function<double()> real = {});

    static constexpr double kMaxSpeed = 100000;

  private:
    Now now_;
    double speed_ = 1;
};

}  // namespace diceboard::devserver
