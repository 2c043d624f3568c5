/*
 * Answers reads of player, building and tutorial values from one held record, while CmdCode asks
 * the live debug console.
 */
#include "game/activity/Neighbours.h"

#include "windows/debug/CMDComponent.h"

namespace diceboard {

// The local static is made on the first call, so callers need no set-up order. The reference is
// writable: a change made through it shows in the getters at once.
Neighbours::Held& Neighbours::held() {
    static Held values;
    return values;
}

std::string Neighbours::PlayerName() {
    return held().playerName;
}

bool Neighbours::IsFirst() {
    return held().isFirst;
}

std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> Neighbours::PuzzleTask() {
    return held().puzzleTask;
}

std::shared_ptr<BUILD_SC_PROTO> Neighbours::BuildBaseInfo() {
    return held().buildBaseInfo;
}

std::optional<GuideDB> Neighbours::GuideCfgData() {
    return held().guideCfgData;
}

int Neighbours::CmdCode(int code) {
    return CMDComponent::Instance().GetCode(code);
}

}  // namespace diceboard
