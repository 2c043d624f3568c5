#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>

namespace diceboard::devserver {

// The numbers the cash-out orders play by. Amounts are whole currency units, balances
// are kept in cents.
struct OrderRules {
    // The amounts on offer for each balance, with the videos each asks for.
    struct Offer {
        int money;
        int videoAsk;
        int askDay;
    };
    std::array<Offer, 4> offers{{{1, 0, 1}, {10, 5, 3}, {50, 20, 7}, {100, 50, 14}}};
    // Seconds of the server's stages 1 to 4 (account check, video check, payout queue,
    // payout).
    std::array<int, 4> stageSeconds{60, 120, 300, 600};
    int queue = 12;  // the place in the payout queue the third stage shows
    // The cash-ten order: its target and the status it is offered at.
    int activeMoney = 10;
};

// One order of the server's: its stage and that stage's clock.
struct OrderRecord {
    int mold = 0;
    int money = 0;
    int status = 0;        // 0 the player's side, 1 to 4 the server's stages
    int expireStatus = 0;  // 0 running, 1 lapsed, 2 done
    std::int64_t stageStart = 0;
    int video = 0;
    int videoAsk = 0;
    int askDay = 0;
};

// Every cash-out order of one player. The payout account and the postal address are the
// player's personal data: kept here, never logged.
struct OrderState {
    std::map<std::pair<int, int>, OrderRecord> regular;  // by (mold, money)
    std::map<std::pair<int, int>, std::string> accounts;

    OrderRecord active;  // the cash-ten order, status 8 while it is on offer
    bool activeAnswered = false;
    std::string activeAccount;

    OrderRecord puzzle;  // the phone-puzzle order
    std::string postalAddress;
    int phoneStyle = 0;
};

}  // namespace diceboard::devserver
