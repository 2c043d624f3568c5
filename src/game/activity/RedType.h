#pragma once

namespace diceboard {

// The kinds of red-dot notice.
enum class RedType : int {
    None = 0,
    Task = 1,
    Sign = 2,
    Aim = 3,
    More = 4,
    Privilege = 5,
    Prop = 6,
    ClockIn = 7,
    LuckySpin = 8,
    LuckySpinBtn = 9,
    PuzzlesTask = 10,
    FreeAD = 11,
    PiggyBank = 12,
};

}  // namespace diceboard
