// The server's side of the debug panel and console: a tester's balances, videos, pieces,
// dice and tickets, each answered with the records it changes; the next rolls' points, the
// building's gold offer and a god card landing, so that a script can reach every cell and
// every window the server opens by itself.
#include <algorithm>

#include "BoardGame.h"
#include "config/BoardCells.h"
#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

constexpr int kLastPlainPropId = 100009;  // ids above are god cards

template <class Message>
void Add(BoardGame::Frames& out, const Message& message) {
    out.push_back(PackSproto(message));
}

}  // namespace

// Each command needs a positive amount. Refused commands return early, so the log line at the end
// is written only for those that were carried out.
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
            // Counted one at a time because CountOrderVideo adds a single video and checks each
            // order's limit; the records go out once, after the loop.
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
            // The later of the two times wins, so new tickets can extend the period but never cut
            // it short.
            daily_.ticketsUntil = std::max(daily_.ticketsUntil, clock_() + dailyRules_.ticketSeconds);
            FreeADRecord(out);
            break;
        case 10:
            // Zero and negative points were refused above, so only the upper bound is left to
            // check.
            if (num > 6) {
                log_("debug command 10 takes a point from 1 to 6, not " + std::to_string(num));
                return out;
            }
            state_.rollPoints.push_back(num);
            break;
        case 11: {
            // Replaces an earlier offer, even one not yet taken, and grants a single take, which
            // FreeGold uses up.
            state_.goldOffer = PlayerState::GoldOffer{num, 1};
            BUILD_SC_GOLD_GET_PROTO offer;
            offer.set_free_gold(num);
            offer.set_free_times(1);
            offer.set_change_diamond(0);
            offer.set_change_gold(0);
            offer.set_change_times(0);
            Add(out, offer);
            break;
        }
        case 12: {
            if (num <= kLastPlainPropId) {
                log_("debug command 12 takes a god card's id, above " +
                     std::to_string(kLastPlainPropId) + ", not " + std::to_string(num));
                return out;
            }
            const std::map<int, int> cells = Cells();
            std::optional<int> landing;
            int cell = state_.cell;
            // Walks forward from the cell after the player's, with at most as many steps as the
            // map has entries, so the search ends even when nothing is free.
            for (std::size_t i = 0; i < cells.size() && !cells.empty(); ++i) {
                // The map is ordered by cell, so its last key is the highest cell number, which
                // NextCell gets as the board's end.
                cell = BoardCells::NextCell(cell, cells.rbegin()->first);
                // A cell is plain when it is absent from the map or holds 0; one where a prop
                // already lies is passed over.
                auto found = cells.find(cell);
                if ((found == cells.end() || found->second == 0) &&
                    !state_.placedProps.contains(cell)) {
                    landing = cell;
                    break;
                }
            }
            if (!landing) {
                log_("debug command 12: no free plain cell on map " + std::to_string(state_.mapId));
                return out;
            }
            // Only the frame goes out; placedProps is not written here.
            KORVAN_SC_NEW_PROP_PROTO card;
            card.set_grid_id(*landing);
            card.set_prop_id(num);
            Add(out, card);
            break;
        }
        default:
            log_("debug command " + std::to_string(type) + " is not served");
            return out;
    }
    log_(state_.openid + " gets debug command " + std::to_string(type) + " x" +
         std::to_string(num));
    return out;
}

// Answers the client's request to take the offered gold. A used-up offer stays stored with no
// takes left and is refused just like a missing one; on success the result code goes out before
// the new gold total.
BoardGame::Frames BoardGame::FreeGold() {
    Frames out;
    BUILD_SC_FREE_GOLD_PROTO answer;
    if (!state_.goldOffer || state_.goldOffer->freeTimes <= 0) {
        log_(state_.openid + " has no building gold on offer");
        answer.set_errCode(kRefused);
        Add(out, answer);
        return out;
    }
    // Using up the take is what limits the payment: an offer with one take drops to 0, and the
    // next request is refused.
    --state_.goldOffer->freeTimes;
    state_.gold += state_.goldOffer->freeGold;
    answer.set_errCode(kOk);
    Add(out, answer);
    PLAYERINFO_SC_GOLD_COMMON_PROTO gold;
    // Both the gain and the new total are sent: 500 taken on top of 1200 is reported as 500 and
    // 1700.
    gold.set_add_gold(state_.goldOffer->freeGold);
    gold.set_gold(state_.gold);
    Add(out, gold);
    log_(state_.openid + " takes " + std::to_string(state_.goldOffer->freeGold) +
         " gold of the building");
    return out;
}

}  // namespace diceboard::devserver
