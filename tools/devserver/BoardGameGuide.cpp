// The game server's side of the tutorial.
#include <algorithm>

#include "BoardGame.h"
#include "messages/KORVAN.h"
#include "net/Frame.h"

namespace diceboard::devserver {

const GuideDB* BoardGame::GuideRow(int step) const {
    for (const GuideDB& row : tables_.guides) {
        if (row.key() == step) {
            return &row;
        }
    }
    return nullptr;
}

void BoardGame::GuideStep(Frames& out) const {
    if (GuideRow(state_.guideStep) == nullptr) {
        return;  // the tutorial is over
    }
    KORVAN_SC_GUIDE_PROTO step;
    step.set_guide(state_.guideStep);
    out.push_back(PackSproto(step));
}

BoardGame::Frames BoardGame::GuideDone(int key) {
    const GuideDB* row = GuideRow(state_.guideStep);
    if (row == nullptr) {
        log_("tutorial step " + std::to_string(key) + " reported after the tutorial's end");
        return {};
    }
    // A step shown by another row's target is reported with that row's key.
    if (key != state_.guideStep && key != row->mainId()) {
        log_("tutorial step " + std::to_string(key) + " reported while on step " +
             std::to_string(state_.guideStep));
        return {};
    }
    // One line per step done, so that a played run shows the tutorial's progress.
    log_(state_.openid + " finishes tutorial step " + std::to_string(state_.guideStep));
    const auto& rows = tables_.guides;
    auto at = std::find_if(rows.begin(), rows.end(),
                           [&](const GuideDB& r) { return r.key() == state_.guideStep; });
    if (at + 1 != rows.end()) {
        state_.guideStep = (at + 1)->key();
    } else {
        int last = 0;
        for (const GuideDB& r : rows) {
            last = std::max(last, r.key());
        }
        state_.guideStep = last + 1;  // no row: the client closes the overlay
    }
    KORVAN_SC_GUIDE_PROTO next;
    next.set_guide(state_.guideStep);
    return {PackSproto(next)};
}

}  // namespace diceboard::devserver
