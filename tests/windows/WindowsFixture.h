/*
 * Builds a fresh UI world for each window test and takes it down again, so that singletons shared
 * by the whole process carry nothing from one test to the next. Tests drive it with Run or Frame:
 * these step the application on the manual clock, and the application's tick hook passes the time
 * on to the UI toolkit, which moves the animations. Results are read back through the input state,
 * the close log and the analytics file. A derived fixture that overrides SetUp has to call this
 * one first.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/TestWorld.h"
#include "config/DBManager.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Delegate.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/StatSDK.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "ui/FUI.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/MaskComponent.h"

namespace diceboard::windows::testing {

// Collects the names that OnCloseView announces.
class CloseLog : public std::enable_shared_from_this<CloseLog> {
  public:
    void OnClose(std::string name) { names.push_back(std::move(name)); }
    // In the order of the announcements, with repeats kept, so two closes of one window count as
    // two.
    std::vector<std::string> names;
};

// The smallest world the windows run in: the shipped Common and MapPassing packages,
// the sample tables, fresh layers and window manager, the matte, a manual clock whose
// frames tick the UI toolkit, and an analytics file of the test's own.
class WindowsTest : public ::testing::Test {
  protected:
    // Runs once per suite, not per test. The asset root is set first so that it is in place when
    // the tables are initialised.
    static void SetUpTestSuite() {
        platform::AssetManager::Instance().SetRoot(DICEBOARD_ASSET_ROOT);
        DBManager::Instance().Init();
    }

    void SetUp() override {
        auto& app = platform::app::Application::Instance();
        dir = ::diceboard::testing::FreshTestDir("windows");
        ::diceboard::testing::UseManualClock(clock, dir);
        // Without this hook the frames would pass but no animation would advance and no animation
        // event would fire.
        app.SetUiTickHook([](double dt) { platform::uikit::UIRuntime::Get().Update(dt); });
        platform::scene::SceneManager::Instance().DestroyAll();
        // The old instance is dropped before the settings change, so none created for an earlier
        // test keeps writing to that test's file.
        StatSDK::_instance.reset();
        StatSDK::SetSettings(
            {"0123456789ABCDEF0123456789ABCDEF", "com.bramil.dice.board", dir / "analytics.jsonl"});

        platform::uikit::UIRuntime::Reset();
        FUI::children.clear();
        platform::scene::Screen::SetResolution(720, 1280);
        for (const char* package : {"Common", "MapPassing"}) {
            auto file = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package /
                        (std::string(package) + "_fui.bytes");
            // The file is looked up as Common/Common_fui.bytes under the layout directory, for
            // instance. A package that fails to load ends SetUp here, and the test body is then
            // skipped.
            ASSERT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        // Clears listeners left over from before, so it has to come ahead of the registration of
        // the close log below.
        EventManager::Instance().Dispose();
        MaskComponent::Install();
        closed = std::make_shared<CloseLog>();
        EventManager::Instance().AddEventListener<std::string>(
            EventEnum::OnCloseView,
            platform::Delegate<void(std::string)>::Of<&CloseLog::OnClose>(closed));
    }

    // Panels go first, while the event manager and the toolkit they use are still up. The
    // directory goes last, after the analytics service that writes into it.
    void TearDown() override {
        PanelManager::Instance().Dispose();
        EventManager::Instance().Dispose();
        FUI::SetMatteFactory(nullptr);
        platform::scene::SceneManager::Instance().DestroyAll();
        StatSDK::_instance.reset();
        FUI::children.clear();
        platform::uikit::UIRuntime::Reset();
        // The application outlives the test, so the hook must not stay behind on it.
        platform::app::Application::Instance().SetUiTickHook(nullptr);
        std::filesystem::remove_all(dir);
    }

    // Frames of `frame` seconds until `seconds` have passed.
    void Run(double seconds, double frame = 1.0 / 60) {
        // The half rounds to the nearest count. In floating point 0.7 / 0.1 comes out just below
        // 7, and plain truncation would run six frames instead of seven.
        int frames = static_cast<int>(seconds / frame + 0.5);
        platform::app::StepFrames(platform::app::Application::Instance(), *clock, frames, frame);
    }
    void Frame(double frame = 1.0 / 60) { Run(frame, frame); }

    // The global input lock, and the root's touchable state that carries it.
    static bool InputOpen() {
        EXPECT_EQ(GameManager::Instance().IsOpen(),
                  platform::uikit::UIRoot::Instance()->touchable());
        return platform::uikit::UIRoot::Instance()->touchable();
    }

    // The analytics records written so far (the service starts on the first frame).
    std::vector<nlohmann::json> Records() const {
        return ::diceboard::testing::ReadAnalyticsRecords(dir / "analytics.jsonl");
    }
    std::vector<nlohmann::json> EventRecords(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (auto& record : Records()) {
            // A record without a name reads as an empty one and is passed over instead of
            // throwing.
            if (record.value("name", "") == name) {
                out.push_back(record);
            }
        }
        return out;
    }

    std::shared_ptr<platform::app::ManualClock> clock =
        std::make_shared<platform::app::ManualClock>();
    std::filesystem::path dir;
    std::shared_ptr<CloseLog> closed;
};

}  // namespace diceboard::windows::testing
