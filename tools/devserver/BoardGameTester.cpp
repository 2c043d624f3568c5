// The server's side of the debug panel: a tester's balances, videos, pieces, dice and
// tickets, each answered with the records it changes.
#include <algorithm>

#include "BoardGame.h"

namespace diceboard::devserver {

BoardGame::Frames BoardGame::TesterCommand(int type, int num) {
    Frames out;
    if (num <= 0) {
        log_("debug command " + std::to_string(type) + " without an amount refused");
        return out;
    }
    switch (type) {
        case 4:
            state_.pp += num;
            Money(out);
            break;
        case 5:
            state_.amz += num;
            Money(out);
            break;
        case 6:
            for (int i = 0; i < num; ++i) {
                ++state_.tasks.videos;
                CountOrderVideo();
            }
            TaskRecords(out);
            if (tables_.activityTasks.empty()) {
                ActivityBase(out);  // else it goes out with the activity records
            } else {
                ActivityRecords(out);
            }
            break;
        case 7:
            state_.puzzle += num;
            Rotary(out);
            break;
        case 8:
            state_.dice += num;
            DiceInfo(out);
            break;
        case 9:
            daily_.tickets += num;
            daily_.ticketsUntil = std::max(daily_.ticketsUntil, clock_() + dailyRules_.ticketSeconds);
            FreeADRecord(out);
            break;
        default:
            log_("debug command " + std::to_string(type) + " is not served");
            return out;
    }
    log_(state_.openid + " gets debug command " + std::to_string(type) + " x" +
         std::to_string(num));
    return out;
}

}  // namespace diceboard::devserver
