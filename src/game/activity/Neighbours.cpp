#include "game/activity/Neighbours.h"

namespace diceboard {

Neighbours::Held& Neighbours::held() {
    static Held values;
    return values;
}

std::optional<GuideDB> Neighbours::GuideCfgData() {
    return held().guideCfgData;
}

}  // namespace diceboard
