#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "config/RowOutOfRangeError.h"
#include "config/Tables.h"
#include "shell/LangEnum.h"

namespace diceboard {

// The twenty read-only configuration tables. Each is kept as the rows of its
// file, in file order, and handed out as the list itself; readers walk the
// lists. Init() loads every table again from the folder chosen by review mode
// and language at the time of the call. A table file that is missing or broken
// is logged and leaves its table empty; the others load as usual.
// References into the lists hold until the next Init(); a reader that keeps a
// row beyond that keeps a copy. Main thread only.
class DBManager {
  public:
    // Created on first use with every table empty; never disposed.
    static DBManager& Instance();

    // The folder of the last Init(), ending in "/".
    std::string dbPath;

    // Chooses the folder and loads all twenty tables in the order below.
    void Init();

    // The folder for a review flag and a language.
    static std::string FolderFor(bool isReview, LangEnum lang);
    // Review mode and the interface language, which choose the folder. The game manager
    // owns both and sits above the tables, so it installs this when it is created; until
    // then Init() takes the folder of English outside review mode.
    struct FolderChoice {
        bool isReview = false;
        LangEnum lang = LangEnum::EN;
    };
    using FolderChooser = FolderChoice (*)();
    static void SetFolderChooser(FolderChooser chooser);
    // The twenty tables' names in load order; a table's file is dbPath + name + ".bytes".
    static const std::vector<std::string_view>& TableNames();
    // Loads the one table of that name again from dbPath; false for an unknown name.
    bool InitTable(std::string_view name);

    void InitActivityPrivilegeDB();
    const std::vector<ActivityPrivilegeDB>& GetActivityPrivilegeDB() const {
        return _ActivityPrivilegeDB;
    }
    const ActivityPrivilegeDB& GetActivityPrivilegeDB(int row) const;

    void InitActivityTaskDB();
    const std::vector<ActivityTaskDB>& GetActivityTaskDB() const { return _ActivityTaskDB; }
    const ActivityTaskDB& GetActivityTaskDB(int row) const;

    void InitAddPlaceDB();
    const std::vector<AddPlaceDB>& GetAddPlaceDB() const { return _AddPlaceDB; }
    const AddPlaceDB& GetAddPlaceDB(int row) const;

    void InitBuildingDB();
    const std::vector<BuildingDB>& GetBuildingDB() const { return _BuildingDB; }
    const BuildingDB& GetBuildingDB(int row) const;

    void InitEventDB();
    const std::vector<EventDB>& GetEventDB() const { return _EventDB; }
    const EventDB& GetEventDB(int row) const;

    void InitGoalDB();
    const std::vector<GoalDB>& GetGoalDB() const { return _GoalDB; }
    const GoalDB& GetGoalDB(int row) const;

    void InitGuideDB();
    const std::vector<GuideDB>& GetGuideDB() const { return _GuideDB; }
    const GuideDB& GetGuideDB(int row) const;

    void InitMapsDB();
    const std::vector<MapsDB>& GetMapsDB() const { return _MapsDB; }
    const MapsDB& GetMapsDB(int row) const;

    void InitMapsOpenDB();
    const std::vector<MapsOpenDB>& GetMapsOpenDB() const { return _MapsOpenDB; }
    const MapsOpenDB& GetMapsOpenDB(int row) const;

    void InitOrderAdNumDB();
    const std::vector<OrderAdNumDB>& GetOrderAdNumDB() const { return _OrderAdNumDB; }
    const OrderAdNumDB& GetOrderAdNumDB(int row) const;

    void InitPropDB();
    const std::vector<PropDB>& GetPropDB() const { return _PropDB; }
    const PropDB& GetPropDB(int row) const;

    void InitRandomEventDB();
    const std::vector<RandomEventDB>& GetRandomEventDB() const { return _RandomEventDB; }
    const RandomEventDB& GetRandomEventDB(int row) const;

    void InitRoleDB();
    const std::vector<RoleDB>& GetRoleDB() const { return _RoleDB; }
    const RoleDB& GetRoleDB(int row) const;

    void InitSystemOpenDB();
    const std::vector<SystemOpenDB>& GetSystemOpenDB() const { return _SystemOpenDB; }
    const SystemOpenDB& GetSystemOpenDB(int row) const;

    void InitTaskDB();
    const std::vector<TaskDB>& GetTaskDB() const { return _TaskDB; }
    const TaskDB& GetTaskDB(int row) const;

    void InitTigerListDB();
    const std::vector<TigerListDB>& GetTigerListDB() const { return _TigerListDB; }
    const TigerListDB& GetTigerListDB(int row) const;

    void InitTigersDB();
    const std::vector<TigersDB>& GetTigersDB() const { return _TigersDB; }
    const TigersDB& GetTigersDB(int row) const;

    void InitTipsTableDB();
    const std::vector<TipsTableDB>& GetTipsTableDB() const { return _TipsTableDB; }
    const TipsTableDB& GetTipsTableDB(int row) const;

    void InitTurntableDB();
    const std::vector<TurntableDB>& GetTurntableDB() const { return _TurntableDB; }
    const TurntableDB& GetTurntableDB(int row) const;

    void InitVoiceDB();
    const std::vector<VoiceDB>& GetVoiceDB() const { return _VoiceDB; }
    const VoiceDB& GetVoiceDB(int row) const;

  private:
    DBManager() = default;

    template <class Wrap, class Row>
    void LoadTable(std::string_view name, std::vector<Row>& rows);
    std::vector<ActivityPrivilegeDB> _ActivityPrivilegeDB;
    std::vector<ActivityTaskDB> _ActivityTaskDB;
    std::vector<AddPlaceDB> _AddPlaceDB;
    std::vector<BuildingDB> _BuildingDB;
    std::vector<EventDB> _EventDB;
    std::vector<GoalDB> _GoalDB;
    std::vector<GuideDB> _GuideDB;
    std::vector<MapsDB> _MapsDB;
    std::vector<MapsOpenDB> _MapsOpenDB;
    std::vector<OrderAdNumDB> _OrderAdNumDB;
    std::vector<PropDB> _PropDB;
    std::vector<RandomEventDB> _RandomEventDB;
    std::vector<RoleDB> _RoleDB;
    std::vector<SystemOpenDB> _SystemOpenDB;
    std::vector<TaskDB> _TaskDB;
    std::vector<TigerListDB> _TigerListDB;
    std::vector<TigersDB> _TigersDB;
    std::vector<TipsTableDB> _TipsTableDB;
    std::vector<TurntableDB> _TurntableDB;
    std::vector<VoiceDB> _VoiceDB;
};

}  // namespace diceboard
