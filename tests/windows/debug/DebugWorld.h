#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/board/KorvanData.h"
#include "game/board/KorvanManager.h"
#include "messages/KORVAN.h"
#include "messages/MsgHeader.h"
#include "messages/Protocols.h"
#include "net/ProtocolLookup.h"
#include "net/WebSocket.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRuntime.h"
#include "shell/EventManager.h"
#include "game/GameManager.h"
#include "shell/ServerIndex.h"
#include "shell/ServerTable.h"
#include "sdk/UpdateScene.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "ui/FUI.h"
#include "ui/IMainWindow.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainBottom.h"
#include "views/Main/FUIMainUI.h"
#include "views/MaskComponent.h"

namespace diceboard::debugtest {

template <class T>
std::int64_t IdOf() {
    return Protocols::Instance().GetProtoId(T{});
}

// One client message as the server received it.
struct Sent {
    std::int64_t id = 0;
    sproto::Bytes body;

    template <class T>
    T As() const {
        return T(std::span<const std::uint8_t>(body));
    }
};

// The main window as the window manager needs it: its bottom bar's page.
class MainWindow : public Main::FUIMainUI, public IMainWindow {
  public:
    int MainBottomPage() const override {
        return mainBottom && mainBottom->ctrl ? mainBottom->ctrl->selectedIndex() : 0;
    }
};

// The debug tools' world: the packages Common, Main and ENAddition on a fresh toolkit with
// the layers, the window manager and the matte; stored settings of the test's own; the
// chosen server entry with the "is_gm" text the test gives (none: no such member); a
// manual clock whose frames tick the toolkit; and a loopback game server, connected as
// the game manager's connection, that the client's sends reach.
class DebugWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        auto& app = platform::app::Application::Instance();
        app.SetClock(clock);
        app.set_timeScale(1.0);
        app.SetUiTickHook([](double dt) { platform::uikit::UIRuntime::Get().Update(dt); });
        std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        for (char& c : test) {
            c = c == '/' ? '-' : c;
        }
        dir = std::filesystem::temp_directory_path() /
              ("debugtools-" + std::to_string(::getpid()) + "-" + test);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        app.set_persistentDataPath(dir);
        platform::settings::StoredSettings::Instance().Open(dir / "settings.dat");

        platform::scene::SceneManager::Instance().DestroyAll();
        platform::uikit::UIRuntime::Reset();
        FUI::children.clear();
        platform::scene::Screen::SetResolution(720, 1280);
        for (const char* package : {"Common", "Main", "ENAddition"}) {
            auto file = std::filesystem::path(DICEBOARD_UI_LAYOUT_DIR) / package /
                        (std::string(package) + "_fui.bytes");
            ASSERT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        PanelManager::Instance().SetIconAdHooks({}, {});
        EventManager::Instance().Dispose();
        MaskComponent::Install();
        InstallProtocolLookup();
        GameManager::Instance().serverType = 0;
        SetGm("1");
        KorvanManager::Instance().Data = std::make_shared<KorvanData>();
        Server();
    }

    void TearDown() override {
        auto& gm = GameManager::Instance();
        if (server_ != nullptr) {
            gm.CloseSocket();
            diceboard::testing::PollUntil([&] { return server_->EndedConnections() == 1; });
            server_.reset();
        }
        gm.socket = nullptr;
        gm.serverType = 0;
        PanelManager::Instance().Dispose();
        EventManager::Instance().Dispose();
        KorvanManager::Instance().Data = nullptr;
        UpdateScene::ServerInfo = nullptr;
        UpdateScene::loginFlag = 0;
        ServerIndex::Release.clear();
        FUI::SetMatteFactory(nullptr);
        FUI::children.clear();
        platform::scene::SceneManager::Instance().DestroyAll();
        platform::uikit::UIRuntime::Reset();
        platform::app::Application::Instance().SetUiTickHook(nullptr);
        std::filesystem::remove_all(dir);
    }

    // The chosen (release) server entry; its "is_gm" member holds `isGm`, or is missing.
    static void SetGm(std::optional<std::string> isGm) {
        auto entry = std::make_shared<ServerTable>();
        entry->Set("host", "ws://127.0.0.1:1");
        entry->Set("is_check", "0");
        if (isGm) {
            entry->Set("is_gm", *isGm);
        }
        auto servers = std::make_shared<ServerTable>();
        servers->Set("rel", std::shared_ptr<const ServerTable>(entry));
        UpdateScene::ServerInfo = servers;
        UpdateScene::loginFlag = 1;
        ServerIndex::Release = "rel";
    }

    // The main window on its layer, as the main scene shows it.
    std::shared_ptr<MainWindow> ShowMain() {
        return PanelManager::Instance().ShowPanel<MainWindow>(Main::FUIMainUI::CreateGObject(),
                                                              LayerEnum::Panel, 0);
    }

    // Frames of `frame` seconds until `seconds` have passed.
    void Run(double seconds, double frame = 1.0 / 60) {
        int frames = static_cast<int>(seconds / frame + 0.5);
        platform::app::StepFrames(platform::app::Application::Instance(), *clock, frames, frame);
    }

    static bool Tap(const std::shared_ptr<platform::uikit::UIObject>& object) {
        return platform::uikit::UIRuntime::Get().Click(object);
    }

    // The loopback game server, connected as the game manager's connection.
    diceboard::testing::TestServer& Server() {
        if (server_ == nullptr) {
            server_ = std::make_unique<diceboard::testing::TestServer>();
            auto& gm = GameManager::Instance();
            gm.socket = std::make_shared<WebSocket>(server_->WsUrl());
            gm.socket->Connect();
            EXPECT_TRUE(diceboard::testing::PollUntil(
                [&] { return gm.socket->state() == WebSocket::Open; }));
        }
        return *server_;
    }

    // What the server received since the last call, once a marker sent now has arrived
    // behind it (so "nothing" is a checked nothing).
    std::vector<Sent> TakeSent() {
        Server();
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_DICE_PROTO>();
        const std::size_t markers = ++markers_;
        std::vector<Sent> all;
        diceboard::testing::PollUntil([&] {
            all.clear();
            std::size_t arrived = 0;
            for (const auto& bytes : Server().ClientMessages()) {
                sproto::Bytes plain = sproto::Unpack(bytes);
                MsgHeader header{std::span<const std::uint8_t>(plain)};
                arrived += header.msgId() == marker ? 1 : 0;
                all.push_back(Sent{
                    header.msgId(),
                    sproto::Bytes(plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                                  plain.end())});
            }
            return arrived == markers;
        });
        std::vector<Sent> fresh;
        for (std::size_t i = seen_; i < all.size(); ++i) {
            if (all[i].id != marker) {
                fresh.push_back(all[i]);
            }
        }
        seen_ = all.size();
        return fresh;
    }

    std::shared_ptr<platform::app::ManualClock> clock =
        std::make_shared<platform::app::ManualClock>();
    std::filesystem::path dir;

  private:
    std::unique_ptr<diceboard::testing::TestServer> server_;
    std::size_t seen_ = 0;
    std::size_t markers_ = 0;
};

}  // namespace diceboard::debugtest
