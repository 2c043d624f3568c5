// The server's side of a random event's choice. A plain event is claimed with the empty
// claim; an event that offers a video is answered with the choice request: taken as it
// is, or with the video, which doubles a diamond find or keeps the diamonds a thief took.
#include <algorithm>

#include "BoardGame.h"
#include "messages/PLAYERINFO.h"
#include "net/Frame.h"

namespace diceboard::devserver {
namespace {

constexpr int kDiamondKind = 1;
// Video placements of the random events' choices.
constexpr int kDoubleFindPlacement = 8;
constexpr int kDoubleChestPlacement = 9;
constexpr int kKeepDiamondsPlacement = 10;
constexpr int kDoubled = 200;  // the multiplier, x100

}  // namespace

BoardGame::Frames BoardGame::RandomChoice(int mold) {
    Frames out;
    auto& claims = state_.claims;
    auto pending = std::find_if(claims.rbegin(), claims.rend(), [](const PlayerState::Claim& c) {
        return c.kind == PlayerState::Claim::Kind::RandomEvent;
    });
    if (pending == claims.rend()) {
        log_(state_.openid + " chooses on a random event, but none is pending");
        return out;
    }
    const PlayerState::Claim claim = *pending;
    claims.erase(std::next(pending).base());
    if (mold == 0 && claim.prop == kDiamondKind) {
        state_.randomChoice = claim;  // paid by its video
        return out;
    }
    if (claim.prop == 0) {
        if (claim.card != 0) {
            ++state_.props[claim.card];
            PropCounts(out, claim.card);
        }
    } else {
        PayReward(out, claim.prop, claim.gain ? claim.amount : -claim.amount);
    }
    return out;
}

bool BoardGame::RandomVideo(Frames& out, int placement) {
    const bool doubles = placement == kDoubleFindPlacement || placement == kDoubleChestPlacement;
    if (!doubles && placement != kKeepDiamondsPlacement) {
        return false;
    }
    if (!state_.randomChoice || state_.randomChoice->gain != doubles) {
        log_(state_.openid + ": video placement " + std::to_string(placement) +
             " has no random event waiting for it");
        return true;
    }
    const PlayerState::Claim claim = *state_.randomChoice;
    state_.randomChoice.reset();
    if (!doubles) {
        log_(state_.openid + " keeps the diamonds the thief took");
        return true;  // nothing was taken; the client says so itself
    }
    const int add = 2 * claim.amount;
    state_.diamond += add;
    PLAYERINFO_SC_DIAMOND_MULTIPLE_PROTO doubled;
    doubled.set_multiple(kDoubled);
    doubled.set_diamond_diff(claim.amount);
    doubled.set_add_diamond(add);
    doubled.set_diamond(state_.diamond);
    out.push_back(PackSproto(doubled));
    return true;
}

}  // namespace diceboard::devserver
