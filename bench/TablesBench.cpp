// Loading all twenty sample tables from the build's asset root, as every login does.
#include <benchmark/benchmark.h>

#include "config/DBManager.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "shell/GameManager.h"

namespace diceboard {
namespace {

void LoadAllTables(benchmark::State& state, bool review, LangEnum lang) {
    platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
    GameManager::Instance().serverType = review ? 1 : 0;
    GameManager::LangCode = lang;
    platform::LogCapture log;  // a missing asset root shows as errors, not as a fast run
    std::size_t rows = 0;
    for (auto _ : state) {
        DBManager::Instance().Init();
        rows = DBManager::Instance().GetMapsDB().size() +
               DBManager::Instance().GetTipsTableDB().size();
        benchmark::DoNotOptimize(rows);
    }
    if (log.Contains("[DBManager]") || rows == 0) {
        state.SkipWithError("the sample tables did not load; build the diceboard_assets target");
    }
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

}  // namespace
}  // namespace diceboard
