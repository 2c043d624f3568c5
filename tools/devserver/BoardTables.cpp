/*
 * Fills a BoardTables value through two process-wide singletons: the asset manager gets the root,
 * the table loader gets the English folder, the tables are loaded by name, and their lists are
 * then assigned to the struct's vectors.
 */
#include "BoardTables.h"

#include "config/DBManager.h"
#include "platform/assets/AssetManager.h"

namespace diceboard::devserver {

BoardTables BoardTables::Load(const std::filesystem::path& assetRoot) {
    platform::AssetManager::Instance().SetRoot(assetRoot);
    DBManager& db = DBManager::Instance();
    db.dbPath = DBManager::FolderFor(false, LangEnum::EN);
    // The root and the folder are set first because loading goes by them. A table added to
    // BoardTables needs its name here as well as an assignment below.
    for (const char* name : {"MapsDB", "EventDB", "GoalDB", "MapsOpenDB", "RandomEventDB", "PropDB",
                             "RoleDB", "BuildingDB", "TurntableDB", "TigerListDB",
                             "ActivityPrivilegeDB", "TaskDB", "ActivityTaskDB", "GuideDB"}) {
        db.InitTable(name);
    }
    BoardTables tables;
    tables.maps = db.GetMapsDB();
    tables.events = db.GetEventDB();
    tables.goals = db.GetGoalDB();
    tables.mapsOpen = db.GetMapsOpenDB();
    tables.randomEvents = db.GetRandomEventDB();
    tables.props = db.GetPropDB();
    tables.roles = db.GetRoleDB();
    tables.buildings = db.GetBuildingDB();
    tables.turntable = db.GetTurntableDB();
    tables.tigerList = db.GetTigerListDB();
    tables.privileges = db.GetActivityPrivilegeDB();
    tables.tasks = db.GetTaskDB();
    tables.activityTasks = db.GetActivityTaskDB();
    tables.guides = db.GetGuideDB();
    return tables;
}

}  // namespace diceboard::devserver
