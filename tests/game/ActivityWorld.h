#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LoopbackLink.h"
#include "config/DBManager.h"
#include "config/TableFiles.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/GuideManager.h"
#include "game/activity/OpenManager.h"
#include "game/activity/RedPointManager.h"
#include "game/activity/TaskManager.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "messages/KORVAN.h"
#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "net/ProtocolLookup.h"
#include "net/WebSocket.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/scene/Screen.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIButton.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "ui/FUI.h"
#include "ui/IMainWindow.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard::activitytest {

using platform::uikit::UIButton;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UIPackage;

// The main screen's HUD as far as the daily features reach it, a modal dialog, the matte,
// and the red-dot badge of the Cash package.
inline const char* kHudLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="Hud">
  <component name="MainUI" width="720" height="1280">
    <child name="signBtn" kind="button" component="HudBtn" x="10" y="1100"/>
    <child name="taskBtn" kind="button" component="HudBtn" x="130" y="1100"/>
    <child name="piggyBtn" kind="button" component="HudBtn" x="250" y="1100"/>
    <child name="luckyBtn" kind="button" component="CheckBtn" x="370" y="1100"/>
    <child name="freeAdBtn" kind="button" component="HudBtn" x="490" y="1100"/>
    <child name="aimBtn" kind="button" component="HudBtn" x="610" y="1100"/>
    <child name="list" kind="component" component="Row" y="100"/>
    <child name="title" kind="text"/>
  </component>
  <component name="Row" width="720" height="120">
    <child name="inCBtn" kind="button" component="HudBtn"/>
    <child name="lotteryBtn" kind="button" component="HudBtn" x="120"/>
  </component>
  <component name="HudBtn" kind="button" width="100" height="100"/>
  <component name="CheckBtn" kind="button" mode="check" width="100" height="100"/>
  <component name="LuckSpin" width="600" height="800">
    <child name="rollBtn" kind="button" component="HudBtn" x="250" y="600"/>
  </component>
  <component name="Dialog" width="600" height="800"/>
  <component name="Piggybank" width="600" height="800"/>
  <component name="BlackMatte" width="720" height="1280"/>
</package>
)";

inline const char* kCashLayout = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="Cash">
  <component name="Reddot" width="36" height="36" opaque="false">
    <child name="numText" kind="text" x="2" y="6" width="32" height="24"/>
  </component>
</package>
)";

// A window that binds nothing but its object.
class Window : public FUI {
  public:
    void Awake(std::shared_ptr<UIObject> go) override {
        FUI::Awake(go);
        NodeGO = go;
    }
};

// The main window; `page` stands for its bottom bar's controller.
class MainWindow : public Window, public IMainWindow {
  public:
    int MainBottomPage() const override { return page; }
    int page = 0;
};

inline std::shared_ptr<FUI> OpenMatte() {
    return FUI::Create<Window>(UIPackage::CreateObject("Hud", "BlackMatte"));
}

template <class T>
std::int64_t IdOf() {
    return Protocols::Instance().GetProtoId(T{});
}

template <class T, class Fill>
std::shared_ptr<T> Msg(Fill fill) {
    auto message = std::make_shared<T>();
    fill(*message);
    return message;
}

// A server message through the bus, as the connection hands it on.
template <class T>
std::shared_ptr<T> Send(std::shared_ptr<T> message) {
    EventManager::Instance().TriggerProto(IdOf<T>(), message);
    return message;
}

template <class Row>
Row WithFields(std::function<void(Row&)> fill) {
    Row row;
    fill(row);
    return row;
}

inline SystemOpenDB OpenRow(int id, int key, std::string tagPath, std::string eventName, int type,
                            int args) {
    SystemOpenDB row;
    row.set_id(id);
    row.set_key(key);
    row.set_tagPath(std::move(tagPath));
    row.set_EventName(std::move(eventName));
    row.set_type(type);
    row.set_args(args);
    return row;
}

// The daily features' world: tables the test writes into an asset root of its own,
// stored settings of its own, a fresh toolkit with the layers, the window manager and
// the HUD package, and the board-state, task, activity, feature-unlock and red-dot
// managers started in the game manager's order. The managers are process-long
// singletons; what their Init() leaves alone is put back here. A manual clock whose
// frames tick the toolkit's timers drives the countdowns.
class ActivityWorld : public ::testing::Test {
  protected:
    ActivityWorld() : clock(std::make_shared<platform::app::ManualClock>()) {
        app().SetClock(clock);
        app().set_timeScale(1.0);
        app().SetUiTickHook([](double dt) { platform::uikit::UIRuntime::Get().Update(dt); });
        platform::uikit::UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
        UIPackage::AddPackage(kHudLayout, "Assets/Res/UI/Hud/Hud");
        UIPackage::AddPackage(kCashLayout, "Assets/Res/UI/Cash/Cash");
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        PanelManager::Instance().SetIconAdHooks({}, {});
        FUI::children.clear();
        FUI::SetMatteFactory(&OpenMatte);
        EventManager::Instance().Dispose();
        InstallProtocolLookup();

        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(test.begin(), test.end(), '/', '-');  // parameterised cases
        root_ = std::filesystem::temp_directory_path() /
                ("activity-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Assets/Res/DB");
        platform::AssetManager::Instance().SetRoot(root_);
        platform::settings::StoredSettings::Instance().Open(root_ / "settings.dat");
        GameManager::Instance().serverType = 0;
        LoadTables();

        GuideManager::Instance().cfgData.reset();
        ActivityManager::Instance().isPopupADFree = false;
        ActivityManager::Instance().isPopupPiggy = false;
        OpenManager::Instance().isCMD = false;
        // An empty player record, as the player manager's start leaves it; the player
        // manager itself is not started, so the bus holds the daily features' listeners
        // alone and its messages are handed to its handlers.
        PlayerManager::Instance().Data = std::make_shared<PlayerData>();
        PlayerManager::Instance().isFirst = false;

        KorvanManager::Instance().Init();
        TaskManager::Instance().Init();
        ActivityManager::Instance().Init();
        OpenManager::Instance().Init();
        RedPointManager::Instance().Init();
    }

    ~ActivityWorld() override {
        link_.Close();
        RedPointManager::Instance().Dispose();
        OpenManager::Instance().Dispose();
        KorvanManager::Instance().Data->StopCountdown();
        ActivityManager::Instance().Data->StopCountdown();
        EventManager::Instance().Dispose();
        PanelManager::Instance().Init();
        FUI::children.clear();
        FUI::SetMatteFactory(nullptr);
        platform::uikit::UIRuntime::Reset();
        app().SetUiTickHook(nullptr);
        GameManager::Instance().serverType = 0;
        GuideManager::Instance().cfgData.reset();
        platform::AssetManager::Instance().Reset();
        std::filesystem::remove_all(root_);
        platform::LogCapture quiet;  // the tables of the next test are its own
        DBManager::Instance().Init();
    }

    static platform::app::Application& app() { return platform::app::Application::Instance(); }
    // Whole seconds of frames of a quarter second, so the one-second timers tick exactly.
    void Seconds(int n) { platform::app::StepFrames(app(), *clock, 4 * n, 0.25); }

    // Tables: the test fills these, then LoadTables().
    std::vector<TaskDB> taskRows;
    std::vector<ActivityTaskDB> aimRows;
    std::vector<SystemOpenDB> openRows;
    void LoadTables() {
        test::WriteBytes(root_ / "Assets/Res/DB/TaskDB.bytes",
                         test::TableFile<TaskDBWrap>(taskRows));
        test::WriteBytes(root_ / "Assets/Res/DB/ActivityTaskDB.bytes",
                         test::TableFile<ActivityTaskDBWrap>(aimRows));
        test::WriteBytes(root_ / "Assets/Res/DB/SystemOpenDB.bytes",
                         test::TableFile<SystemOpenDBWrap>(openRows));
        platform::LogCapture quiet;  // the tables not written are logged as missing
        DBManager::Instance().Init();
    }

    // The main window on its layer, as the main scene shows it.
    std::shared_ptr<MainWindow> ShowMain() {
        main = PanelManager::Instance().ShowPanel<MainWindow>(
            UIPackage::CreateObject("Hud", "MainUI"), LayerEnum::Panel, 0);
        return main;
    }
    std::shared_ptr<Window> ShowWindow(const char* component, int panelType) {
        return PanelManager::Instance().ShowPanel<Window>(UIPackage::CreateObject("Hud", component),
                                                          LayerEnum::Panel, panelType);
    }
    // A window closing: every OnCloseView listener runs.
    static void Close(const std::string& name) { PanelManager::Instance().Remove(name); }

    std::shared_ptr<UIButton> Button(const std::string& path) const {
        auto object = CommonHelper::GetTag("MainUI," + path);
        return object ? object->asButton() : nullptr;
    }

    // The laps on the current map, as the board-state record holds them.
    void Laps(int turn) {
        auto& data = KorvanManager::Instance().Data;
        if (data->map == nullptr) {
            data->map = std::make_shared<KORVAN_SC_MAP_PROTO>();
        }
        data->map->set_map_turn_num(turn);
    }

    // Writes each firing of the event into `events`.
    void Record(EventName<> name) {
        std::string text(ToString(name.value()));
        EventManager::Instance().AddEventListener(
            name, platform::Delegate<void()>::Lambda([this, text] { events.push_back(text); }));
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    // The loopback game server, connected; the client's sends reach it.
    diceboard::testing::TestServer& Server() { return link_.Server(); }
    // The client messages the server received (as their bodies by protocol id), once the
    // last one is the marker sent after the steps the test checks.
    std::vector<std::pair<std::int64_t, sproto::Bytes>> ReceivedUpToMarker() {
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_DICE_PROTO>();
        std::vector<std::pair<std::int64_t, sproto::Bytes>> out;
        diceboard::testing::PollUntil([&] {
            out.clear();
            for (const auto& bytes : Server().ClientMessages()) {
                out.push_back(gametest::LoopbackLink::Decode(bytes));
            }
            return !out.empty() && out.back().first == marker;
        });
        if (!out.empty()) {
            out.pop_back();
        }
        return out;
    }
    std::vector<std::int64_t> ReceivedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, body] : ReceivedUpToMarker()) {
            ids.push_back(id);
        }
        return ids;
    }

    std::shared_ptr<platform::app::ManualClock> clock;
    std::filesystem::path root_;
    std::shared_ptr<MainWindow> main;
    std::vector<std::string> events;

  private:
    gametest::LoopbackLink link_;
};

}  // namespace diceboard::activitytest
