#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "TaskState.h"
#include "OrderState.h"

namespace diceboard::devserver {

// Everything the game server holds for one player between requests.
struct PlayerState {
    // A reward the client collects with the empty claim of its result window or
    // random-event pop-up; claims are paid in the order they arose.
    struct Claim {
        enum class Kind {
            Goal,         // a lap goal of dice or puzzle pieces: `prop`, `amount`
            RandomEvent,  // a random event: `prop` (0: the card `card`), `amount`, `gain`
            VisitGold,    // the gold of an attack or theft: `amount`
            Shown,        // a payment already made whose result window confirms it
        };
        Kind kind = Kind::Shown;
        int prop = 0;
        int amount = 0;
        bool gain = true;
        int card = 0;
    };
    // What a reward source would pay, kept from the preview to the video that pays it.
    struct Preview {
        int way = 0;
        int mold = 0;  // 1 PP, 2 AMZ, 3 dice, 7 puzzle pieces
        int add = 0;
        bool freeSpin = false;  // the lucky wheel's free spin of the day
    };
    // The lucky wheel of one day: spins made, the free spin taken, the boxes claimed.
    struct LuckyWheel {
        std::int64_t day = -1;
        int rotary = 0;
        bool freeTaken = false;
        std::array<bool, 2> boxes{};
    };
    // A prop card that the stop cell offers until the player accepts it.
    struct PropOffer {
        int cell = 0;
        int propId = 0;
        int gold = 0;
    };
    // The building's gold on offer: taken by a rewarded video while times are left.
    struct GoldOffer {
        int freeGold = 0;
        int freeTimes = 0;
    };
    enum class Visit { None, Attack, Steal };

    std::string openid;
    int playerId = 0;
    std::string name;

    int gold = 0;
    int diamond = 0;
    int pp = 0;
    int amz = 0;
    int puzzle = 0;

    int mapId = 1;
    int actorId = 1;
    int themeId = 1;
    int brickId = 1;
    int cell = 1;  // the pawn's cell
    int laps = 0;  // on the current map
    int isTest = 0;

    int dice = 0;
    std::int64_t diceCountFrom = 0;  // when the countdown to the next die started
    int videoDice = 0;

    int buildLevel = 1;
    int remould = 0;
    int remouldAll = 0;
    int shields = 0;

    int bgm = 1;
    int volume = 1;

    std::map<int, int> props;        // prop id -> count
    std::map<int, int> placedProps;  // cell -> prop id, on the current map
    std::set<int> completedMaps;     // maps whose opening reward may be claimed
    std::set<int> claimedMaps;

    std::deque<Claim> claims;
    // By way: two windows may each wait for their own preview's video.
    std::map<int, Preview> previews;
    std::optional<int> envelope;  // diamonds of the cash envelope to open
    std::optional<PropOffer> propOffer;
    Visit visit = Visit::None;
    int visitTurns = 0;  // attacks or thefts left on the visited board
    LuckyWheel luckyWheel;
    bool giftCards = false;
    std::optional<GoldOffer> goldOffer;
    std::deque<int> rollPoints;  // the points of the next rolls a tester has set
    std::array<bool, 4> giftOpened{};

    TaskState tasks;
    OrderState orders;  // the cash-out orders
    int slotBest = 0;  // the best slot win paid, in cents; 0 before the first

    // The tutorial step the player is on; a step without a row is past the last one.
    int guideStep = 1;

    std::int64_t createdAt = 0;
    int diceSent = -1;   // the dice count of the last stock message; -1 before the first
    int scoreSent = -1;  // the rating switch last sent; -1 before the first
    bool rated = false;
};

}  // namespace diceboard::devserver
