#pragma once

namespace diceboard {

// The feature windows the start-up queue opens itself, on layer Panel with panel type 3:
// the clock-in window on ENAddition's "ClockIn2" and the piggy bank on "Piggybank".
class StartupWindows {
  public:
    StartupWindows() = delete;

    static void OpenClockIn();
    static void OpenPiggybank();
};

}  // namespace diceboard
