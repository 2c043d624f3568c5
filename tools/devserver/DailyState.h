#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace diceboard::devserver {

// The numbers of the daily features where no table gives them. Cash in cents.
struct DailyRules {
    // The piggy bank: what a new player has saved, the wait before it may be emptied,
    // and what each roll adds to its PP savings.
    int piggyStartPP = 120;
    int piggyStartAMZ = 60;
    int piggySeconds = 600;
    int piggyPerRoll = 2;
    // Counted privileges: uses one video grants (Gamble King) and the day's Gold Master
    // uses that one video turns on.
    int gambleKingUses = 3;
    int goldMasterUses = 10;
    // Clock-in: four days, the fourth needs this many videos watched that day; the prize
    // then grows by the step every day it is clocked in again.
    int clockDays = 4;
    int lastDayVideos = 10;
    int clockRateStep = 2500;
    // Ad-free tickets a new player holds and how long they last.
    int startTickets = 0;
    int ticketSeconds = 86400;
    // The ladder: the dice-throw counts that unlock its rows.
    std::array<int, 10> ladder{5, 10, 20, 35, 50, 70, 100, 150, 200, 300};
};

// What the server keeps of one player's daily features.
struct DailyState {
    struct Rung {
        bool freeGet = false;
        bool superGet = false;
        bool buyGet = false;
    };

    int piggyPP = 0;
    int piggyAMZ = 0;
    std::int64_t piggyOpenAt = 0;  // when the bank may be emptied
    bool piggyOpenTold = false;    // a record since then has said so

    int gambleKing = 0;
    std::int64_t recoverUntil = 0;  // the timed privileges, ending at these times
    std::int64_t limitUntil = 0;
    int goldMaster = 0;
    int goldMasterNum = 0;  // Gold Master uses to be had today

    int clockIn = 0;
    std::int64_t clockDay = -1;  // the day of the last clock-in
    int clockRate = 0;

    std::int64_t videoDay = -1;  // the day dailyVideo counts
    int dailyVideo = 0;

    int rolls = 0;  // the ladder counter
    int tickets = 0;
    std::int64_t ticketsUntil = 0;
    std::vector<Rung> rungs;
    bool ladderUnlocked = false;  // the ladder's third column is open
};

}  // namespace diceboard::devserver
