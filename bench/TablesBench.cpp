// Loading all twenty sample tables from the build's asset root, as every login does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "config/DBManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "game/GameManager.h"

namespace diceboard {
namespace {

// Shared body of the whole-set cases. Root, server type and language are process-wide state, so
// they are set before the first Init() and put back after the loop.
void LoadAllTables(benchmark::State& state, bool review, LangEnum lang) {
    platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
    GameManager::Instance().serverType = review ? 1 : 0;
    GameManager::LangCode = lang;
    platform::LogCapture log;  // a missing asset root shows as errors, not as a fast run
    std::size_t rows = 0;
    for (auto _ : state) {
        DBManager::Instance().Init();
        // Holds the count of the latest pass only. It is 0 just when both tables are empty; one
        // filled table is enough to make it positive.
        rows = DBManager::Instance().GetMapsDB().size() +
               DBManager::Instance().GetTipsTableDB().size();
        benchmark::DoNotOptimize(rows);
    }
    // Checked after the loop, so the search of the log is not timed. A captured [DBManager] line
    // fails the case even when rows were counted.
    if (log.Contains("[DBManager]") || rows == 0) {
        state.SkipWithError("the sample tables did not load; build the diceboard_assets target");
    }
    // Later cases run in the same process and would otherwise inherit this case's language and
    // server type.
    GameManager::Instance().serverType = 0;
    GameManager::LangCode = LangEnum::EN;
    platform::AssetManager::Instance().Reset();
}

void BM_LoadAllTables(benchmark::State& state) {
    LoadAllTables(state, false, LangEnum::EN);
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMicrosecond);

void BM_LoadAllTablesLanguageFolder(benchmark::State& state) {
    LoadAllTables(state, false, LangEnum::JP);
}
BENCHMARK(BM_LoadAllTablesLanguageFolder)->Unit(benchmark::kMicrosecond);

// One table at a time: its load time, and its file size as bytes per second.
void LoadOneTable(benchmark::State& state, std::string_view name) {
    platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
    DBManager& db = DBManager::Instance();
    db.Init();  // chooses the folder
    std::error_code error;
    // The error_code overload reports a missing file through `error` instead of throwing out of
    // the benchmark.
    auto bytes = std::filesystem::file_size(
        std::filesystem::path(DICEBOARD_ASSET_ROOT) / (db.dbPath + std::string(name) + ".bytes"),
        error);
    if (error) {
        state.SkipWithError("the sample tables are missing; build the diceboard_assets target");
        return;
    }
    for (auto _ : state) {
        db.InitTable(name);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["file_bytes"] = static_cast<double>(bytes);
    platform::AssetManager::Instance().Reset();
}

// The initializer runs before main, so the cases are registered by the time the library runs them;
// the bool exists only to trigger it. The lambda keeps `name` as a view, so the characters behind
// TableNames() must live until the cases have run.
const bool kRegistered = [] {
    for (std::string_view name : DBManager::TableNames()) {
        benchmark::RegisterBenchmark(("BM_LoadTable/" + std::string(name)).c_str(),
                                     [name](benchmark::State& state) { LoadOneTable(state, name); })
            ->Unit(benchmark::kMicrosecond);
    }
    return true;
}();

}  // namespace
}  // namespace diceboard
