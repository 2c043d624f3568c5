#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/DBManager.h"
#include "config/TableFiles.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"

namespace diceboard::apptest {

// A fresh asset root with the tables a test writes (English, release folder), a manual
// clock and no scenes; review mode, language, tables and the bus are put back after.
class AppWorld : public ::testing::Test {
  protected:
    AppWorld() : clock(std::make_shared<platform::app::ManualClock>()) {
        app().SetClock(clock);
        app().set_timeScale(1.0);
        platform::scene::SceneManager::Instance().DestroyAll();
        EventManager::Instance().Dispose();
        root_ = std::filesystem::temp_directory_path() /
                ("app-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
        platform::AssetManager::Instance().SetRoot(root_);
        SetReview(false);
        GameManager::LangCode = LangEnum::EN;
        GameManager::Instance().FormatNumInfo();
    }
    ~AppWorld() override {
        SetReview(false);
        GameManager::LangCode = LangEnum::EN;
        GameManager::Instance().FormatNumInfo();
        EventManager::Instance().Dispose();
        platform::scene::SceneManager::Instance().DestroyAll();
        std::filesystem::remove_all(root_);
        platform::AssetManager::Instance().Reset();
        platform::LogCapture quiet;  // the tables not written are logged as missing
        DBManager::Instance().Init();
    }

    static platform::app::Application& app() { return platform::app::Application::Instance(); }
    static void SetReview(bool review) { GameManager::Instance().serverType = review ? 1 : 0; }
    void Frames(int n, double seconds) { platform::app::StepFrames(app(), *clock, n, seconds); }

    // Writes the table into the release folder and loads the tables again.
    template <class Wrap, class Row>
    void Table(const std::string& name, std::vector<Row> rows) {
        test::WriteBytes(root_ / "Assets/Res/DB" / (name + ".bytes"),
                         test::TableFile<Wrap>(std::move(rows)));
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }
    void File(const std::string& path, const std::vector<std::uint8_t>& bytes) {
        test::WriteBytes(root_ / path, bytes);
    }

    std::shared_ptr<platform::app::ManualClock> clock;
    std::filesystem::path root_;
};

}  // namespace diceboard::apptest
