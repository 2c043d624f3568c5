#pragma once

#include <memory>
#include <optional>
#include <string>

#include "config/Tables.h"
#include "messages/ACTIVE.h"
#include "messages/BUILD.h"

namespace diceboard {

// What the daily-feature managers read of four neighbours that join the client beside
// them: the player manager, the building manager, the tutorial manager and the debug
// console. Each getter stands for exactly one field of its neighbour (named on it), so
// that joining a neighbour replaces one body. Until then the value is held here and set
// by whoever stands in for that neighbour (the tests). The debug console has joined:
// CmdCode reads it.
class Neighbours {
  public:
    Neighbours() = delete;

    // PlayerManager.Data.name: the player's name.
    static std::string PlayerName();
    // PlayerManager.isFirst: the server's first-login notice has arrived.
    static bool IsFirst();
    // PlayerManager.Data.PuzzleTask: the phone-puzzle video tasks, or nothing.
    static std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> PuzzleTask();
    // BuildManager.Data.BaseInfo: the building record, or nothing.
    static std::shared_ptr<BUILD_SC_PROTO> BuildBaseInfo();
    // GuideManager.cfgData: the tutorial's current step row, or nothing.
    static std::optional<GuideDB> GuideCfgData();
    // CMDComponent.GetCode(code): the value the debug console stored for a code; 0 for none.
    static int CmdCode(int code);

    // The values held until the neighbours join.
    struct Held {
        std::string playerName;
        bool isFirst = false;
        std::shared_ptr<ACTIVE_SC_PUZZLE_VIDEO_PROTO> puzzleTask;
        std::shared_ptr<BUILD_SC_PROTO> buildBaseInfo;
        std::optional<GuideDB> guideCfgData;
    };
    static Held& held();
};

}  // namespace diceboard
