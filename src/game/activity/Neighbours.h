#pragma once

#include <map>
#include <memory>
#include <optional>

#include "config/Tables.h"

namespace diceboard {

// What the daily-feature managers read of two neighbours that join the client beside
// them: the tutorial manager and the debug console. Each getter
// stands for exactly one field of its neighbour (named on it), so that joining a
// neighbour replaces one body. Until then the value is held here and set by whoever
// stands in for that neighbour (the tests).
class Neighbours {
  public:
    Neighbours() = delete;

    // GuideManager.cfgData: the tutorial's current step row, or nothing.
    static std::optional<GuideDB> GuideCfgData();
    // CMDComponent.GetCode(code): the value the debug console stored for a code; 0 for none.
    static int CmdCode(int code);

    // The values held until the neighbours join.
    struct Held {
        std::optional<GuideDB> guideCfgData;
        std::map<int, int> cmdCodes;
    };
    static Held& held();
};

}  // namespace diceboard
