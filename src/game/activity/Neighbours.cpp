#include "game/activity/Neighbours.h"

namespace diceboard {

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
    auto it = held().cmdCodes.find(code);
    return it == held().cmdCodes.end() ? 0 : it->second;
}

}  // namespace diceboard
