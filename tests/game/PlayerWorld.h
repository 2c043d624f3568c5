#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "BoardWorld.h"
#include "game/activity/ActivityManager.h"
#include "game/ads/AdSDKManager.h"
#include "game/ads/VideoManager.h"
#include "game/player/PlayerManager.h"
#include "messages/FRAME.h"
#include "messages/MsgHeader.h"
#include "net/WebSocket.h"
#include "platform/app/Io.h"
#include "platform/plugin/MessageChannel.h"
#include "platform/plugin/PluginHost.h"
#include "platform/plugin/RecordingTransport.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelCallbackManager.h"
#include "sdk/VostrelSDK.h"
#include "shell/ServerIndex.h"
#include "sdk/UpdateScene.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "ui/FUI.h"
#include "ui/IMainWindow.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/MaskComponent.h"
#include "windows/common/UITips.h"

namespace diceboard::gametest {

// Windows of the shapes the player and advert logic look at: the main window with its
// bottom bar's controller and the icon loader of its bottom node, and plain windows named
// after the ones the logic looks up.
inline const char* kPlayerWindows = R"(<?xml version="1.0" encoding="utf-8"?>
<package name="PlayerWin">
  <component name="MainUI" width="720" height="1280">
    <child name="mainBottom" kind="component" component="MainBottom" y="380"/>
  </component>
  <component name="MainBottom" width="720" height="900">
    <controller name="ctrl" pageCount="2"/>
    <child name="bottomNode" kind="component" component="BottomNode" y="420"/>
  </component>
  <component name="BottomNode" width="720" height="480">
    <child name="iconAd7784" kind="loader" x="480" y="80" width="112" height="112"/>
  </component>
  <component name="CashStep" width="600" height="800"/>
  <component name="CashMore" width="600" height="800"/>
  <component name="PhonePuzzles2" width="600" height="800"/>
  <component name="Task" width="600" height="800"/>
  <component name="Slot" width="600" height="800"/>
</package>
)";

// A window that binds nothing but its object.
class PlainWindow : public FUI {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override {
        FUI::Awake(go);
        NodeGO = go;
    }
};

// The main window: page 1 of its bottom bar means the main screen is not in front.
class MainWindow : public PlainWindow, public IMainWindow {
  public:
    int MainBottomPage() const override {
        return NodeGO->asCom()
            ->GetChild("mainBottom")
            ->asCom()
            ->GetController("ctrl")
            ->selectedIndex();
    }
};

// One client message as the server sees it: its protocol id and its body.
struct SentFrame {
    std::int64_t id = 0;
    sproto::Bytes body;

    template <class T>
    T As() const {
        return T(std::span<const std::uint8_t>(body));
    }
};

// The player and advert logic on top of the board's world: the placement and tips tables
// the test writes, the toast package and test windows, the plug-in bridge (the desktop
// substitute, or the phone implementation over a recording transport), analytics in a
// file of the test's own, and the player, video and advert-facade managers started as the
// game manager starts them. The managers' flags that their Init() leaves alone are put
// back here.
class PlayerWorld : public BoardWorld {
  protected:
    static constexpr int kPlayerId = 1234;

    explicit PlayerWorld(bool withTransport = false) {
        platform::app::IoContext::Main().Poll();
        VostrelSDK::DestroyForTests();
        VostrelCallbackManager::ResetForTests();
        VostrelSDK::SetSubstituteOptions(VostrelEditorOptions{});
        platform::plugin::PluginHost::SetTransport(withTransport ? transport : nullptr);
        StatSDK::_instance.reset();
        StatSDK::SetSettings({"0123456789ABCDEF0123456789ABCDEF", "com.bramil.diceboard",
                              root_ / "analytics.jsonl"});
        app().set_platform(platform::app::RuntimePlatform::Android);
        app().set_deviceUniqueIdentifier("device-1");
        app().set_deviceModel("model-x");
        UpdateScene::ServerInfo.reset();
        UpdateScene::loginFlag = 1;
        ServerIndex::Release = "dice_1";
        DropActivityRecord();

        Places({{1, 0}, {5, 0}, {47, 0}, {48, 0}, {53, 0}, {60, 1}});
        Tips({{128, "No video right now. Please try again later."}});

        FUI::children.clear();
        auto common = std::filesystem::path(DICEBOARD_PREFAB_DIR) / "../UI/Common/Common_fui.bytes";
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(common), nullptr);
        platform::uikit::UIPackage::AddPackage(kPlayerWindows, "Assets/Res/UI/PlayerWin/PlayerWin");
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        MaskComponent::Install();

        auto& player = PlayerManager::Instance();
        player.IsActivityBtn = false;
        player.isPopupFirst1000 = false;
        player.isShowGet = false;
        player.isFreeVideo = false;
        player.getCall = nullptr;
        player.IconAdFlag = 0;
        player.IconAdVideoNum = 20;
        player.isPopupScore = false;
        player.isScoreWait = false;
        player.isLogoMax = true;
        player.Init();
        Send([] {
            PLAYERINFO_SC_PROTO profile;
            profile.set_player_id(kPlayerId);
            profile.set_name("ann");
            return profile;
        }());

        auto& video = VideoManager::Instance();
        video.needCallback = false;
        video.insertTime = 0;
        video.skipType = 3;
        video.videoType = -1;
        video.ResetData();
        AdSDKManager::Instance().Init();
        video.Init();
        transport->Clear();
    }

    ~PlayerWorld() override {
        VideoManager::Instance().Dispose();
        platform::uikit::Timers::Instance().Clear();
        PanelManager::Instance().Dispose();
        PanelManager::Instance().SetIconAdHooks({}, {});
        FUI::SetMatteFactory(nullptr);
        FUI::children.clear();
        if (auto socket = std::exchange(GameManager::Instance().socket, nullptr)) {
            socket->Close();
            ::diceboard::testing::PollIdle();
        }
        DropActivityRecord();
        UpdateScene::ServerInfo.reset();
        UpdateScene::loginFlag = 0;
        ServerIndex::Release.clear();
        app().set_platform(platform::app::RuntimePlatform::Other);
        platform::plugin::PluginHost::SetTransport(nullptr);
        VostrelSDK::DestroyForTests();
        VostrelCallbackManager::ResetForTests();
        StatSDK::_instance.reset();
    }

    // The placement table: (id, money) rows.
    void Places(const std::vector<std::pair<int, int>>& rows) {
        std::vector<AddPlaceDB> table;
        for (auto [id, money] : rows) {
            AddPlaceDB row;
            row.set_id(id);
            row.set_money(money);
            table.push_back(row);
        }
        test::WriteBytes(root_ / "Assets/Res/DB/AddPlaceDB.bytes",
                         test::TableFile<AddPlaceDBWrap>(std::move(table)));
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }
    void Tips(const std::vector<std::pair<int, std::string>>& rows) {
        std::vector<TipsTableDB> table;
        for (const auto& [key, text] : rows) {
            TipsTableDB row;
            row.set_id(key);
            row.set_key(key);
            row.set_text(text);
            table.push_back(row);
        }
        test::WriteBytes(root_ / "Assets/Res/DB/TipsTableDB.bytes",
                         test::TableFile<TipsTableDBWrap>(std::move(table)));
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }

    // The activity record, as the activity manager keeps it; the activity manager is not
    // started here, so the record is a plain one without its countdown, made at first use.
    static ActivityData& Activity() {
        auto& data = ActivityManager::Instance().Data;
        if (data == nullptr) {
            data = std::make_shared<ActivityData>();
        }
        return *data;
    }
    // No activity record, as before the activity manager starts.
    static void DropActivityRecord() {
        auto& data = ActivityManager::Instance().Data;
        if (data != nullptr) {
            data->StopCountdown();
        }
        data = nullptr;
    }

    // A server message through the bus, as the connection hands it over.
    template <class T>
    std::shared_ptr<T> Send(T message) {
        auto shared = std::make_shared<T>(std::move(message));
        EventManager::Instance().TriggerProto(IdOf<T>(), shared);
        return shared;
    }

    // ---- windows ---------------------------------------------------------------

    template <class T = PlainWindow>
    static std::shared_ptr<T> Open(const char* component, int panelType = 0,
                                   LayerEnum layer = LayerEnum::Panel) {
        return PanelManager::Instance().ShowPanel<T>(
            platform::uikit::UIPackage::CreateObject("PlayerWin", component), layer, panelType);
    }
    static std::shared_ptr<MainWindow> OpenMain() {
        return Open<MainWindow>("MainUI", 0, LayerEnum::BackGround);
    }
    static void Close(const char* name) { PanelManager::Instance().Remove(std::string(name)); }
    // The listeners of a client event now on the bus.
    static std::size_t Listeners(EventEnum name) {
        const auto& table = EventManager::Instance().EventDic();
        auto it = table.find(ToString(name));
        return it == table.end() ? 0 : it->second.size();
    }

    // ---- the game server -------------------------------------------------------

    // The game manager's connection, open to a test server that records what it gets.
    void ConnectServer() {
        server = std::make_unique<::diceboard::testing::TestServer>();
        server->SetScript(::diceboard::testing::WsScript());
        auto socket = std::make_shared<WebSocket>(server->WsUrl("/"));
        bool open = false;
        socket->OnOpen = [&open] { open = true; };
        GameManager::Instance().socket = socket;
        socket->Connect();
        ASSERT_TRUE(::diceboard::testing::PollUntil([&open] { return open; }));
    }
    // The client messages the server has received, once `count` of them have come.
    std::vector<SentFrame> Received(std::size_t count) {
        std::vector<SentFrame> all;
        EXPECT_TRUE(::diceboard::testing::PollUntil([&] {
            all = Decode();
            std::erase_if(
                all, [](const SentFrame& f) { return f.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>(); });
            return all.size() >= count;
        })) << "waiting for "
            << count << " messages";
        return all;
    }
    // Everything the client has sent so far: a heartbeat goes out behind it and, once the
    // server has that, the messages before it are all there is.
    std::vector<SentFrame> ReceivedSoFar() {
        CommonHelper::SendData(FRAME_CS_HEART_BEAT_PROTO{});
        ++fences_;
        std::vector<SentFrame> all;
        EXPECT_TRUE(::diceboard::testing::PollUntil([&] {
            all = Decode();
            int seen = 0;
            for (const auto& frame : all) {
                seen += frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>() ? 1 : 0;
            }
            return seen == fences_;
        }));
        std::erase_if(all,
                      [](const SentFrame& f) { return f.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>(); });
        return all;
    }

    // ---- the plug-in -----------------------------------------------------------

    // What the plug-in does: a callback message from its own thread, handled on the main
    // thread at the next frame.
    void PluginCallback(const std::string& method, const std::string& entry) {
        std::thread plugin([&] {
            platform::plugin::MessageChannel::Main().Send("VostrelCallbackManager", method, entry);
        });
        plugin.join();
        Frames(1);
    }

    // The toast on screen, or "" without one.
    static std::string ToastText() {
        auto tips = UITips::Instance();
        return tips && !tips->styleList.empty() && tips->styleList[0]
                   ? tips->styleList[0]->descText->text()
                   : "";
    }

    std::shared_ptr<::diceboard::testing::RecordingTransport> transport =
        std::make_shared<::diceboard::testing::RecordingTransport>();
    std::unique_ptr<::diceboard::testing::TestServer> server;
    platform::LogCapture log;

  private:
    int fences_ = 0;

    std::vector<SentFrame> Decode() const {
        std::vector<SentFrame> out;
        for (const auto& bytes : server->ClientMessages()) {
            sproto::Bytes plain = sproto::Unpack(bytes);
            MsgHeader header{std::span<const std::uint8_t>(plain)};
            SentFrame frame;
            frame.id = header.msgId();
            frame.body.assign(plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                              plain.end());
            out.push_back(std::move(frame));
        }
        return out;
    }
};

}  // namespace diceboard::gametest
