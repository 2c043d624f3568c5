// Feeds arbitrary bytes to the table loader as one table file: the first byte
// picks which of the twenty tables, the rest is the file. Every input must end in
// loaded rows or a logged error with an empty table.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/DBManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"

namespace {

namespace fs = std::filesystem;
using diceboard::DBManager;

struct Table {
    const char* name;
    void (DBManager::*init)();
    std::size_t (*reencode)(const DBManager&);  // encodes every loaded row again
};

#define DICEBOARD_TABLE(Name)                               \
    {                                                       \
#Name, &DBManager::Init##Name, [](const DBManager& db) {  \
         std::size_t bytes = 0;                                  \
         for (const auto& row : db.Get##Name()) {                \
             bytes += row.encode().size();                       \
         }                                                       \
         return bytes;                                           \
     } \
    }

const Table kTables[] = {
    DICEBOARD_TABLE(ActivityPrivilegeDB),
    DICEBOARD_TABLE(ActivityTaskDB),
    DICEBOARD_TABLE(AddPlaceDB),
    DICEBOARD_TABLE(BuildingDB),
    DICEBOARD_TABLE(EventDB),
    DICEBOARD_TABLE(GoalDB),
    DICEBOARD_TABLE(GuideDB),
    DICEBOARD_TABLE(MapsDB),
    DICEBOARD_TABLE(MapsOpenDB),
    DICEBOARD_TABLE(OrderAdNumDB),
    DICEBOARD_TABLE(PropDB),
    DICEBOARD_TABLE(RandomEventDB),
    DICEBOARD_TABLE(RoleDB),
    DICEBOARD_TABLE(SystemOpenDB),
    DICEBOARD_TABLE(TaskDB),
    DICEBOARD_TABLE(TigerListDB),
    DICEBOARD_TABLE(TigersDB),
    DICEBOARD_TABLE(TipsTableDB),
    DICEBOARD_TABLE(TurntableDB),
    DICEBOARD_TABLE(VoiceDB),
};

const fs::path& Folder() {
    static const fs::path folder = [] {
        fs::path root = fs::temp_directory_path() / ("fuzz_table_" + std::to_string(::getpid()));
        fs::create_directories(root / "Assets/Res/DB");
        diceboard::platform::Log::SetSink([](diceboard::platform::LogLevel, std::string_view) {});
        diceboard::platform::AssetManager::Instance().SetRoot(root);
        DBManager::Instance().Init();  // chooses the folder; every table starts empty
        return root / "Assets/Res/DB";
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) {
        return 0;
    }
    const Table& table = kTables[data[0] % std::size(kTables)];
    {
        std::ofstream out(Folder() / (std::string(table.name) + ".bytes"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    DBManager& db = DBManager::Instance();
    (db.*table.init)();
    table.reencode(db);
    return 0;
}
