#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"

namespace diceboard::testing {

// A clean data directory for the running test: "<temp>/<prefix>-<test name>".
inline std::filesystem::path FreshTestDir(const std::string& prefix) {
    auto dir = std::filesystem::temp_directory_path() /
               (prefix + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The application on a manual clock at time scale 1, with `dir` as its data directory.
inline void UseManualClock(const std::shared_ptr<platform::app::ManualClock>& clock,
                           const std::filesystem::path& dir) {
    auto& app = platform::app::Application::Instance();
    app.SetClock(clock);
    app.set_timeScale(1.0);
    app.set_persistentDataPath(dir);
}

// The analytics records written to `file`, one JSON object a line.
inline std::vector<nlohmann::json> ReadAnalyticsRecords(const std::filesystem::path& file) {
    std::vector<nlohmann::json> out;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        out.push_back(nlohmann::json::parse(line));
    }
    return out;
}

}  // namespace diceboard::testing
