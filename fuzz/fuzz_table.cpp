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
    const auto& names = DBManager::TableNames();
    std::string_view name = names[data[0] % names.size()];
    {
        std::ofstream out(Folder() / (std::string(name) + ".bytes"),
                          std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    DBManager::Instance().InitTable(name);
    return 0;
}
