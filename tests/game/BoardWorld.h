#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/DBManager.h"
#include "config/TableFiles.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/PropManager.h"
#include "game/board/RoleManager.h"
#include "messages/KORVAN.h"
#include "messages/Protocols.h"
#include "net/ProtocolLookup.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Input.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "shell/GameLoopMono.h"
#include "game/GameManager.h"
#include "ui/CameraManager.h"

namespace diceboard::gametest {

inline MapsDB Row(int map, int check, int x, int y, int minecraft, int eventId) {
    MapsDB row;
    row.set_id(map * 100 + check);
    row.set_maps(map);
    row.set_check(check);
    row.set_x_coordinate(x);
    row.set_y_coordinate(y);
    row.set_minecraft(minecraft);
    row.set_event_id(eventId);
    return row;
}

// Map 1: a ring of eight cells round a 3 x 3 square, steps +x, +x, +y, +y, -x, -x, -y,
// -y. Map 2: a ring of four. Map 3: a step to the same height, then one straight up.
inline std::vector<MapsDB> SmallMaps() {
    return {
        Row(1, 1, 1, 1, 0, 1),  Row(1, 2, 2, 1, 2, 0),  Row(1, 3, 3, 1, 3, 2),
        Row(1, 4, 3, 2, 1, 10), Row(1, 5, 3, 3, 2, 11), Row(1, 6, 2, 3, 3, 12),
        Row(1, 7, 1, 3, 1, 0),  Row(1, 8, 1, 2, 2, 5),  Row(2, 1, 1, 1, 1, 0),
        Row(2, 2, 2, 1, 2, 3),  Row(2, 3, 2, 2, 3, 0),  Row(2, 4, 1, 2, 1, 4),
        Row(3, 1, 1, 1, 1, 0),  Row(3, 2, 2, 0, 1, 0),  Row(3, 3, 3, 1, 1, 0),
    };
}

template <class T>
std::int64_t IdOf() {
    return Protocols::Instance().GetProtoId(T{});
}

// The board's world: a fresh asset root with the shipped node templates and the map
// table the test chooses, the board-state, prop, pawn and board managers started as the
// game manager starts them, a frame relay, and a manual clock whose frames tick the UI
// toolkit. The managers are process-long singletons; what their Init() leaves alone is
// put back here.
class BoardWorld : public ::testing::Test {
  protected:
    BoardWorld() : clock(std::make_shared<platform::app::ManualClock>()) {
        app().SetClock(clock);
        app().set_timeScale(1.0);
        app().SetUiTickHook([](double dt) { platform::uikit::UIRuntime::Get().Update(dt); });
        platform::scene::SceneManager::Instance().DestroyAll();
        platform::uikit::UIRuntime::Reset();
        platform::scene::Screen::SetResolution(720, 1280);
        platform::scene::Input::Reset();
        EventManager::Instance().Dispose();
        InstallProtocolLookup();

        root_ = std::filesystem::temp_directory_path() /
                ("game-" + std::to_string(::getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "Assets/Res");
        std::filesystem::copy(DICEBOARD_PREFAB_DIR, root_ / "Assets/Res/Prefabs",
                              std::filesystem::copy_options::recursive);
        platform::AssetManager::Instance().SetRoot(root_);
        GameManager::Instance().serverType = 0;
        GameManager::Instance().set_IsOpen(true);
        GameManager::LangCode = LangEnum::EN;
        Maps(SmallMaps());

        auto& korvan = KorvanManager::Instance();
        korvan.TargetData = nullptr;
        korvan.isExistChangeMapTips = false;
        auto& board = MapManager::Instance();
        board.mapState = 0;
        board.otherTop = nullptr;
        board.rootNode = board.MapNode = board.gridRoot = nullptr;
        board.gridTemplate = nullptr;
        board.MaxId = 0;
        RoleManager::Instance().RootNode = nullptr;
        RoleManager::Instance().Dispose();
        PropManager::Instance().ResetState();
        CameraManager::Instance().MainCamrea = nullptr;

        korvan.Init();
        PropManager::Instance().Init();
        RoleManager::Instance().Init();
        board.Init();
        platform::scene::Node::Create("loop")->AddComponent<GameLoopMono>();
    }

    ~BoardWorld() override {
        MapManager::Instance().Dispose();
        RoleManager::Instance().Dispose();
        KorvanManager::Instance().Data->StopCountdown();
        EventManager::Instance().Dispose();
        CameraManager::Instance().MainCamrea = nullptr;
        GameManager::Instance().MainLayer = nullptr;
        GameManager::LangCode = LangEnum::EN;
        GameManager::Instance().serverType = 0;
        platform::scene::SceneManager::Instance().DestroyAll();
        platform::scene::Input::Reset();
        app().SetUiTickHook(nullptr);
        platform::AssetManager::Instance().Reset();
        std::filesystem::remove_all(root_);
        platform::LogCapture quiet;  // the tables not written are logged as missing
        DBManager::Instance().Init();
    }

    static platform::app::Application& app() { return platform::app::Application::Instance(); }
    void Frames(int n) { platform::app::StepFrames(app(), *clock, n, 1.0 / 60); }

    // The map table the board is laid out from.
    void Maps(std::vector<MapsDB> rows) {
        test::WriteBytes(root_ / "Assets/Res/DB/MapsDB.bytes",
                         test::TableFile<MapsDBWrap>(std::move(rows)));
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }
    // An image file the sprites can load.
    void Image(const std::string& path) { test::WriteBytes(root_ / path, {}); }

    // The main scene's camera and main layer, then the board and the pawn.
    void BuildBoard() {
        platform::scene::Node::Create("Main Camera")->AddComponent<platform::scene::Camera>();
        CameraManager::Instance().InitMainCamera();
        GameManager::Instance().MainLayer = platform::scene::Node::Create("MainLayer");
        KorvanManager::Instance().InitKorvan();
    }

    // A map record as the server sends it, through the bus.
    std::shared_ptr<KORVAN_SC_MAP_PROTO> SendMap(int mapId, int gridId, int actorId = 1,
                                                 int brickId = 1, int turn = 0, int themeId = 1) {
        auto map = std::make_shared<KORVAN_SC_MAP_PROTO>();
        map->set_map_id(mapId);
        map->set_grid_id(gridId);
        map->set_actor_id(actorId);
        map->set_brick_id(brickId);
        map->set_map_turn_num(turn);
        map->set_theme_id(themeId);
        EventManager::Instance().TriggerProto(IdOf<KORVAN_SC_MAP_PROTO>(), map);
        return map;
    }

    // Writes each firing of the event into `events`, with its number when it has one.
    void Record(EventName<> name) {
        std::string text(ToString(name.value()));
        EventManager::Instance().AddEventListener(
            name, platform::Delegate<void()>::Lambda([this, text] { events.push_back(text); }));
    }
    void RecordTwo(EventName<int, int> name) {
        std::string text(ToString(name.value()));
        EventManager::Instance().AddEventListener(
            name, platform::Delegate<void(int, int)>::Lambda([this, text](int a, int b) {
                events.push_back(text + " " + std::to_string(a) + " " + std::to_string(b));
            }));
    }
    void RecordInt(EventName<int> name) {
        std::string text(ToString(name.value()));
        EventManager::Instance().AddEventListener(
            name, platform::Delegate<void(int)>::Lambda(
                      [this, text](int n) { events.push_back(text + " " + std::to_string(n)); }));
    }
    std::vector<std::string> TakeEvents() { return std::exchange(events, {}); }

    static std::shared_ptr<MapGrid> Cell(int n) { return MapManager::Instance().GetGrid(n, false); }

    std::shared_ptr<platform::app::ManualClock> clock;
    std::filesystem::path root_;
    std::vector<std::string> events;
};

}  // namespace diceboard::gametest
