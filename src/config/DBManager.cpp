/*
 * Loads the configuration tables from packed sproto files into row vectors and hands rows out by
 * position. Init settles the folder in dbPath and then runs through kTables, which pairs each
 * table name with its loading method; TableNames and InitTable walk the same list, so all three
 * agree on names and order. Each loading method passes its wrapper type, file name and member
 * vector to LoadTable, which replaces the old rows or logs the failure and leaves the table empty.
 * The row getters go through RowAt, so reading a row of an emptied table throws
 * RowOutOfRangeError.
 */
#include "config/DBManager.h"

#include <exception>
#include <span>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"

namespace diceboard {
namespace {

// Bounds check shared by the row getters. The result refers into the vector itself, so it dangles
// once that table is loaded again.
template <class Row>
const Row& RowAt(const std::vector<Row>& rows, int row, std::string_view table) {
    // The sign is tested before the cast, so only non-negative values are converted. With 3 rows,
    // 0 to 2 pass while -1 and 3 throw; an empty table refuses every position.
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size()) {
        throw RowOutOfRangeError(std::string(table) + ": row " + std::to_string(row) +
                                 " is outside the table's " + std::to_string(rows.size()) +
                                 " rows");
    }
    return rows[static_cast<std::size_t>(row)];
}

}  // namespace

DBManager& DBManager::Instance() {
    // Held by a pointer that is never deleted, so no destructor runs at exit and the tables stay
    // readable while other static objects are being destroyed.
    static DBManager* instance = new DBManager();  // lives for the whole process
    return *instance;
}

// Review mode is decided first and overrides the language. Outside review mode, a language other
// than English adds its ToString name to the folder, and English uses the plain one.
std::string DBManager::FolderFor(bool isReview, LangEnum lang) {
    if (isReview) {
        return "Assets/Res/DB_REVIEW/";
    }
    if (lang != LangEnum::EN) {
        return "Assets/Res/DB_REVIEW_" + std::string(ToString(lang)) + "/";
    }
    return "Assets/Res/DB/";
}

namespace {

// Ties a table's name to the member function that loads it. That function passes its own copy of
// the name to LoadTable, so a new table needs the same spelling in both places, or TableNames
// would list a name that does not match the file.
struct TableEntry {
    std::string_view name;
    void (DBManager::*init)();
};

// The twenty tables in load order.
constexpr TableEntry kTables[] = {
    {"ActivityPrivilegeDB", &DBManager::InitActivityPrivilegeDB},
    {"ActivityTaskDB", &DBManager::InitActivityTaskDB},
    {"AddPlaceDB", &DBManager::InitAddPlaceDB},
    {"BuildingDB", &DBManager::InitBuildingDB},
    {"EventDB", &DBManager::InitEventDB},
    {"GoalDB", &DBManager::InitGoalDB},
    {"GuideDB", &DBManager::InitGuideDB},
    {"MapsDB", &DBManager::InitMapsDB},
    {"MapsOpenDB", &DBManager::InitMapsOpenDB},
    {"OrderAdNumDB", &DBManager::InitOrderAdNumDB},
    {"PropDB", &DBManager::InitPropDB},
    {"RandomEventDB", &DBManager::InitRandomEventDB},
    {"RoleDB", &DBManager::InitRoleDB},
    {"SystemOpenDB", &DBManager::InitSystemOpenDB},
    {"TaskDB", &DBManager::InitTaskDB},
    {"TigerListDB", &DBManager::InitTigerListDB},
    {"TigersDB", &DBManager::InitTigersDB},
    {"TipsTableDB", &DBManager::InitTipsTableDB},
    {"TurntableDB", &DBManager::InitTurntableDB},
    {"VoiceDB", &DBManager::InitVoiceDB},
};

}  // namespace

namespace {

// Null until a chooser is installed. Only Init reads it, so a change has no effect on loaded
// tables or on InitTable before the next Init.
DBManager::FolderChooser folderChooser = nullptr;

}  // namespace

void DBManager::SetFolderChooser(FolderChooser chooser) {
    folderChooser = chooser;
}

void DBManager::Init() {
    // The chooser is asked again on every Init, so a changed language or review flag takes effect
    // then. Without a chooser, the default choice leads to "Assets/Res/DB/".
    const FolderChoice choice = folderChooser ? folderChooser() : FolderChoice{};
    // Must come before the loop, because LoadTable builds each file path from dbPath.
    dbPath = FolderFor(choice.isReview, choice.lang);
    for (const TableEntry& table : kTables) {
        (this->*table.init)();
    }
}

const std::vector<std::string_view>& DBManager::TableNames() {
    // Built once, on the first call. The views point at string literals, so they stay valid for
    // the whole process.
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const TableEntry& table : kTables) {
            out.push_back(table.name);
        }
        return out;
    }();
    return names;
}

// The name must match exactly, including case. True means only that the name is known: a table
// whose file fails to load still returns true and ends up empty. The folder is not chosen again
// here, so dbPath must already be set.
bool DBManager::InitTable(std::string_view name) {
    for (const TableEntry& table : kTables) {
        if (table.name == name) {
            (this->*table.init)();
            return true;
        }
    }
    return false;
}

// Reads, unpacks and decodes one file; Wrap is named by the caller and Row is deduced from the
// vector. A missing file, and any standard exception from unpacking or decoding, ends in a log
// line and a return, which lets Init carry on with the next table.
template <class Wrap, class Row>
void DBManager::LoadTable(std::string_view name, std::vector<Row>& rows) {
    // Cleared before anything can fail, so a failed reload cannot leave rows from the previous
    // folder behind.
    rows.clear();
    // For example, "Assets/Res/DB/" and "MapsDB" give "Assets/Res/DB/MapsDB.bytes".
    std::string path = dbPath + std::string(name) + ".bytes";
    auto file = platform::AssetManager::Instance().LoadRaw(path);
    if (!file) {
        platform::Log::Errorf(
            "[DBManager] {}: the table file is missing or unreadable; the "
            "table stays empty",
            path);
        return;
    }
    // Declared outside the try block because the span given to the wrapper below only points into
    // this buffer, which has to outlive it.
    std::vector<std::uint8_t> bytes;
    try {
        bytes = sproto::Unpack(*file);
    } catch (const std::exception& e) {
        platform::Log::Errorf(
            "[DBManager] {}: the table file cannot be unpacked ({}); the "
            "table stays empty",
            path, e.what());
        return;
    }
    try {
        Wrap wrap{std::span<const std::uint8_t>(bytes)};
        // Tells a file that decodes but has no data field apart from a loaded table, so that this
        // case is logged too.
        if (!wrap.HasData()) {
            platform::Log::Errorf(
                "[DBManager] {}: the table file carries no data field; the "
                "table stays empty",
                path);
            return;
        }
        rows = wrap.data();
    } catch (const std::exception& e) {
        // An exception during the assignment could leave some rows in place; clearing again keeps
        // the rule that a failed table is empty.
        rows.clear();
        platform::Log::Errorf(
            "[DBManager] {}: the table file cannot be decoded ({}); the table "
            "stays empty",
            path, e.what());
    }
}

// The pattern for every table below: the wrapper type, the file name and the member must all
// belong to the same table.
void DBManager::InitActivityPrivilegeDB() {
    LoadTable<ActivityPrivilegeDBWrap>("ActivityPrivilegeDB", _ActivityPrivilegeDB);
}

// The name passed to RowAt serves only for the error text.
const ActivityPrivilegeDB& DBManager::GetActivityPrivilegeDB(int row) const {
    return RowAt(_ActivityPrivilegeDB, row, "ActivityPrivilegeDB");
}

void DBManager::InitActivityTaskDB() {
    LoadTable<ActivityTaskDBWrap>("ActivityTaskDB", _ActivityTaskDB);
}

const ActivityTaskDB& DBManager::GetActivityTaskDB(int row) const {
    return RowAt(_ActivityTaskDB, row, "ActivityTaskDB");
}

void DBManager::InitAddPlaceDB() {
    LoadTable<AddPlaceDBWrap>("AddPlaceDB", _AddPlaceDB);
}

const AddPlaceDB& DBManager::GetAddPlaceDB(int row) const {
    return RowAt(_AddPlaceDB, row, "AddPlaceDB");
}

void DBManager::InitBuildingDB() {
    LoadTable<BuildingDBWrap>("BuildingDB", _BuildingDB);
}

const BuildingDB& DBManager::GetBuildingDB(int row) const {
    return RowAt(_BuildingDB, row, "BuildingDB");
}

void DBManager::InitEventDB() {
    LoadTable<EventDBWrap>("EventDB", _EventDB);
}

// Positions start at 0, whereas TableLookup::EventAtPosition starts at 1: its event id 1 is row 0
// here.
const EventDB& DBManager::GetEventDB(int row) const {
    return RowAt(_EventDB, row, "EventDB");
}

void DBManager::InitGoalDB() {
    LoadTable<GoalDBWrap>("GoalDB", _GoalDB);
}

const GoalDB& DBManager::GetGoalDB(int row) const {
    return RowAt(_GoalDB, row, "GoalDB");
}

void DBManager::InitGuideDB() {
    LoadTable<GuideDBWrap>("GuideDB", _GuideDB);
}

const GuideDB& DBManager::GetGuideDB(int row) const {
    return RowAt(_GuideDB, row, "GuideDB");
}

void DBManager::InitMapsDB() {
    LoadTable<MapsDBWrap>("MapsDB", _MapsDB);
}

// The position in the file, not a cell number; BoardCells::CellsOfMap gives access by cell number.
const MapsDB& DBManager::GetMapsDB(int row) const {
    return RowAt(_MapsDB, row, "MapsDB");
}

void DBManager::InitMapsOpenDB() {
    LoadTable<MapsOpenDBWrap>("MapsOpenDB", _MapsOpenDB);
}

const MapsOpenDB& DBManager::GetMapsOpenDB(int row) const {
    return RowAt(_MapsOpenDB, row, "MapsOpenDB");
}

// File order matters for this table: TableLookup::RewardStep takes the first and last rows as the
// lowest and highest steps.
void DBManager::InitOrderAdNumDB() {
    LoadTable<OrderAdNumDBWrap>("OrderAdNumDB", _OrderAdNumDB);
}

const OrderAdNumDB& DBManager::GetOrderAdNumDB(int row) const {
    return RowAt(_OrderAdNumDB, row, "OrderAdNumDB");
}

void DBManager::InitPropDB() {
    LoadTable<PropDBWrap>("PropDB", _PropDB);
}

const PropDB& DBManager::GetPropDB(int row) const {
    return RowAt(_PropDB, row, "PropDB");
}

void DBManager::InitRandomEventDB() {
    LoadTable<RandomEventDBWrap>("RandomEventDB", _RandomEventDB);
}

const RandomEventDB& DBManager::GetRandomEventDB(int row) const {
    return RowAt(_RandomEventDB, row, "RandomEventDB");
}

void DBManager::InitRoleDB() {
    LoadTable<RoleDBWrap>("RoleDB", _RoleDB);
}

const RoleDB& DBManager::GetRoleDB(int row) const {
    return RowAt(_RoleDB, row, "RoleDB");
}

void DBManager::InitSystemOpenDB() {
    LoadTable<SystemOpenDBWrap>("SystemOpenDB", _SystemOpenDB);
}

const SystemOpenDB& DBManager::GetSystemOpenDB(int row) const {
    return RowAt(_SystemOpenDB, row, "SystemOpenDB");
}

void DBManager::InitTaskDB() {
    LoadTable<TaskDBWrap>("TaskDB", _TaskDB);
}

const TaskDB& DBManager::GetTaskDB(int row) const {
    return RowAt(_TaskDB, row, "TaskDB");
}

void DBManager::InitTigerListDB() {
    LoadTable<TigerListDBWrap>("TigerListDB", _TigerListDB);
}

// For this table's list, the index returned by TableLookup::SlotStop can be used as the row here.
const TigerListDB& DBManager::GetTigerListDB(int row) const {
    return RowAt(_TigerListDB, row, "TigerListDB");
}

void DBManager::InitTigersDB() {
    LoadTable<TigersDBWrap>("TigersDB", _TigersDB);
}

const TigersDB& DBManager::GetTigersDB(int row) const {
    return RowAt(_TigersDB, row, "TigersDB");
}

void DBManager::InitTipsTableDB() {
    LoadTable<TipsTableDBWrap>("TipsTableDB", _TipsTableDB);
}

const TipsTableDB& DBManager::GetTipsTableDB(int row) const {
    return RowAt(_TipsTableDB, row, "TipsTableDB");
}

void DBManager::InitTurntableDB() {
    LoadTable<TurntableDBWrap>("TurntableDB", _TurntableDB);
}

// Likewise, TurntableStop::index is a row position in the list that was searched.
const TurntableDB& DBManager::GetTurntableDB(int row) const {
    return RowAt(_TurntableDB, row, "TurntableDB");
}

void DBManager::InitVoiceDB() {
    LoadTable<VoiceDBWrap>("VoiceDB", _VoiceDB);
}

const VoiceDB& DBManager::GetVoiceDB(int row) const {
    return RowAt(_VoiceDB, row, "VoiceDB");
}

}  // namespace diceboard
