#pragma once

#include <optional>

#include "config/Tables.h"

namespace diceboard {

// What the daily-feature managers read of the tutorial manager, which joins the client
// beside them: the getter stands for exactly one field (named on it), so that joining it
// replaces one body. Until then the value is held here and set by whoever stands in for
// it (the tests).
class Neighbours {
  public:
    Neighbours() = delete;

    // GuideManager.cfgData: the tutorial's current step row, or nothing.
    static std::optional<GuideDB> GuideCfgData();

    // The values held until the neighbours join.
    struct Held {
        std::optional<GuideDB> guideCfgData;
    };
    static Held& held();
};

}  // namespace diceboard
