#pragma once

#include <cstdint>

namespace diceboard {

// The kinds of cell event of a board turn.
enum class KorvanEvent : std::int32_t {
    GOLD = 0,
    DIAMOND = 1,
    GAMEROOM = 2,
    TURNTABLE = 3,
    TIGER = 4,
    TURN = 5,
    ATK = 6,
    STEAL = 7,
    SHIELD = 8,
    RANDOM = 9,
    Prop = 10,
    NimbraEvent = 11,
    PP = 12,
    AMZ = 13,
    Puzzles = 14,
    Dice = 15,
    Gift = 16,
    PuzzleEvent = 17,
};

}  // namespace diceboard
