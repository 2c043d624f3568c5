#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>

namespace diceboard::devserver {

// What the game server counts for one player's tasks, gift boxes, seven-day sign-in and
// seven-day targets.
struct TaskState {
    // Counted since the player was made; the other task kinds are read off the board.
    int rolls = 0;
    int videos = 0;
    int turntables = 0;
    int slots = 0;

    std::set<int> claimedTasks;        // task table ids
    std::array<bool, 3> boxesTaken{};  // the activity-point gift boxes
    std::int64_t createdAt = 0;        // the first login day starts here

    int signedDays = 0;
    int lastSignedDay = 0;                        // login day of the last sign-in, 0 for none
    std::map<int, std::array<int, 3>> aimClaims;  // day -> claim flag of its three tasks
    int fraction = 0;                             // seven-day points, 0 to 100
    int rate = 0;                                 // seven-day cash progress, 0 to 10000
};

}  // namespace diceboard::devserver
