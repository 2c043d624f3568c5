#pragma once

namespace diceboard::devserver {

// The numbers the game server plays by where no table gives them. Diamonds are
// in the raw unit (the client shows them divided by 10000), cash in cents.
struct GameRules {
    // A new player.
    int startGold = 5000;
    int startDiamond = 10000;
    int startPP = 1000;  // enough for the smallest cash-out order
    int startAMZ = 0;
    int startDice = 3;
    int diceLimit = 50;
    int diceRecoverSeconds = 600;  // one die back per this many seconds below the cap
    int videoDice = 5;             // dice to be had by rewarded video
    int videoDiceAmount = 10;      // dice one such video gives, as the offer promises
    int maxPuzzle = 10;            // pieces needed for a phone
    int maxShields = 3;
    int placedProps = 3;    // prop cards lying on the plain cells of a new board
    int unlockedRoles = 2;  // the first pawns of the role table; the others are locked
    // An account whose name starts with this plays a seasoned player: the tutorial done,
    // seasonedLaps laps on its first map (which opens the ad-free ladder's button),
    // seasonedRolls on the ladder's counter and the ladder's third column unlocked.
    const char* seasonedPrefix = "vip-";
    int seasonedLaps = 4;
    int seasonedRolls = 10;
    // An account whose name starts with this may be shown the cross-promotion page.
    const char* promotionPrefix = "promo-";

    // A roll: the die's point times a multiplier of 1, 2 or 3.
    int doublePercent = 10;
    int triplePercent = 3;

    // Cell gains. Every other cell entered pays the building's pass gold
    // (its level times passGoldMin to passGoldMax).
    int goldCellMin = 100, goldCellMax = 500;
    int diamondCellMin = 500, diamondCellMax = 3000;
    int passGoldMin = 10, passGoldMax = 50;
    int envelopeMin = 10000, envelopeMax = 30000;
    int propGoldMin = 50, propGoldMax = 300;

    // Visits to another board.
    int attackGoldMin = 500, attackGoldMax = 2000;
    int stealBoxMin = 100, stealBoxMax = 800;

    // Reward previews and gift cards.
    int cashMin = 10, cashMax = 100;  // cents
    int giftDiceMin = 1, giftDiceMax = 3;

    // The building: a level-up needs (remouldBase + level) reforms and
    // upGoldPerLevel times the level in gold.
    int remouldBase = 2;
    int upGoldPerLevel = 1000;

    // The slot machine's jackpot on show.
    int slotJackpot = 88888;

    // The cash-out activity's run from the player's creation.
    int activitySeconds = 7 * 24 * 3600;
    // Laps on the board before the rating prompt may be offered.
    int scoreLaps = 2;
};

}  // namespace diceboard::devserver
