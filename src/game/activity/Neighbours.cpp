#include "game/activity/Neighbours.h"

namespace diceboard {

Neighbours::Held& Neighbours::held() {
    static Held values;
    return values;
}

std::optional<GuideDB> Neighbours::GuideCfgData() {
    return held().guideCfgData;
}

int Neighbours::CmdCode(int code) {
    auto it = held().cmdCodes.find(code);
    return it == held().cmdCodes.end() ? 0 : it->second;
}

}  // namespace diceboard
