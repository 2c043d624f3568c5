// The slot machine's board of honour: the jackpot on show and the player's best win.
#include "BoardGame.h"
#include "messages/ACTIVE.h"
#include "net/Frame.h"

namespace diceboard::devserver {

void BoardGame::SlotBoard(Frames& out) const {
    ACTIVE_SC_TIGER_JACKPOT_PROTO jackpot;
    jackpot.set_jackpot(rules_.slotJackpot);
    out.push_back(PackSproto(jackpot));
    if (state_.slotBest > 0) {
        ACTIVE_SC_TIGER_MAX_PROTO best;
        best.set_name(state_.name);
        best.set_amz(state_.slotBest);
        out.push_back(PackSproto(best));
    }
}

void BoardGame::SlotWon(Frames& out, const PlayerState::Preview& paid) {
    if (paid.add <= state_.slotBest) {
        return;
    }
    state_.slotBest = paid.add;
    ACTIVE_SC_TIGER_MAX_PROTO best;
    best.set_name(state_.name);
    best.set_amz(state_.slotBest);
    out.push_back(PackSproto(best));
}

}  // namespace diceboard::devserver
