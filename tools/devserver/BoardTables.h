#pragma once

#include <filesystem>
#include <vector>

#include "config/Tables.h"

namespace diceboard::devserver {

// The rows of the configuration tables the game server plays from, copied out
// of the table loader so that answers never touch its shared lists.
struct BoardTables {
    std::vector<MapsDB> maps;
    std::vector<EventDB> events;
    std::vector<GoalDB> goals;
    std::vector<MapsOpenDB> mapsOpen;
    std::vector<RandomEventDB> randomEvents;
    std::vector<PropDB> props;
    std::vector<RoleDB> roles;
    std::vector<BuildingDB> buildings;
    std::vector<TurntableDB> turntable;
    std::vector<TigerListDB> tigerList;
    std::vector<ActivityPrivilegeDB> privileges;
    std::vector<TaskDB> tasks;
    std::vector<ActivityTaskDB> activityTasks;
    std::vector<GuideDB> guides;

    // The English tables of an asset root ("<root>/Assets/Res/DB/"). A missing or
    // broken file is logged by the loader and leaves its list empty.
    static BoardTables Load(const std::filesystem::path& assetRoot);
};

}  // namespace diceboard::devserver
