/*
 * Checks a requested state against the known names and records it as the one playing.
 */
#include "platform/scene/Animator.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/Node.h"

namespace diceboard::platform::scene {

bool Animator::HasState(std::string_view state) const {
    return std::find(states_.begin(), states_.end(), state) != states_.end();
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
    // The check comes before the first assignment, so an unknown name leaves the earlier state and
    // count intact.
    if (!HasState(state)) {
        auto n = node();
        Log::Warningf("[scene] {}: the animator has no state \"{}\"", n ? n->name() : "", state);
        return;
    }
    current_ = std::string(state);
    layer_ = layer;
    normalizedTime_ = normalizedTime;
    // Playing the current state again counts too, which makes a restart visible.
    ++playCount_;
}

}  // namespace diceboard::platform::scene
