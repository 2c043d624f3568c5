// What the server sends without being asked, riding on the heartbeat's answer: a die
// that came back while the player waited, and the rating switch once the player has
// played long enough to be asked; the player's rating and the reports of the
// cross-promotion page. Also the cash-out activity's clock.
#include <algorithm>

#include "BoardGame.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

// 0 lets the client offer the rating prompt. Once given, it stays until the player rates:
// a lap count that starts again on a new map does not take the prompt away.
int ScoreSwitch(const PlayerState& state, const GameRules& rules) {
    return !state.rated && (state.scoreSent == 0 || state.laps >= rules.scoreLaps) ? 0 : 1;
}

}  // namespace

BoardGame::Frames BoardGame::Beat() {
    Frames out = Due();
    RecoverDice();
    if (state_.dice != state_.diceSent) {
        DiceInfo(out);
    }
    if (ScoreSwitch(state_, rules_) != state_.scoreSent) {
        ScoreRecord(out);
    }
    return out;
}

void BoardGame::ScoreRecord(Frames& out) {
    PLAYERINFO_SC_SCORE_PROTO score;
    score.set_is_score(ScoreSwitch(state_, rules_));
    out.push_back(PackSproto(score));
    state_.scoreSent = score.is_score();
}

BoardGame::Frames BoardGame::Rate(int stars) {
    Frames out;
    state_.rated = true;
    log_(state_.openid + " rates the game " + std::to_string(stars) + " of 5");
    ScoreRecord(out);
    return out;
}

BoardGame::Frames BoardGame::PromotionReport(int promotionId, int type) {
    const std::string id = std::to_string(promotionId);
    if (!state_.openid.starts_with(rules_.promotionPrefix)) {
        log_("promotion report of " + state_.openid + ", who is not shown promotions, refused");
    } else if (type == 1) {
        log_(state_.openid + " is shown promotion " + id);
    } else if (type == 2) {
        log_(state_.openid + " taps promotion " + id);
    } else {
        log_("promotion report of type " + std::to_string(type) + " refused");
    }
    return {};
}

int BoardGame::ActivityClock() const {
    const std::int64_t end = state_.createdAt + rules_.activitySeconds;
    return clock_.RealSeconds(end - clock_());
}

}  // namespace diceboard::devserver
