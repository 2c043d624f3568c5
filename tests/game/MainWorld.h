#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BoardWorld.h"
#include "LoopbackLink.h"
#include "game/activity/ActivityManager.h"
#include "game/activity/OpenManager.h"
#include "game/activity/RedPointManager.h"
#include "game/activity/TaskManager.h"
#include "game/board/BuildManager.h"
#include "game/player/PlayerManager.h"
#include "messages/BUILD.h"
#include "messages/MsgHeader.h"
#include "net/WebSocket.h"
#include "platform/uikit/UIPackage.h"
#include "game/SoundManager.h"
#include "sproto/Pack.h"
#include "support/Poll.h"
#include "support/TestServer.h"
#include "game/CommonHelper.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"
#include "views/MaskComponent.h"
#include "windows/common/UITips.h"
#include "windows/main/UIMain.h"

namespace diceboard::gametest {

// A server message through the bus, as the connection hands it on.
template <class T, class Fill>
std::shared_ptr<T> Send(Fill fill) {
    auto message = std::make_shared<T>();
    fill(*message);
    EventManager::Instance().TriggerProto(IdOf<T>(), message);
    return message;
}

// The main screen's world: the board's world with the sample tables beside its own map
// table, the shipped Common, Main, Cash and Icon packages, fresh layers and window manager
// with the matte, the player, building, task, activity, feature-unlock and red-dot
// managers started as the game manager starts them, and a loopback game server that the
// client's requests reach.
class MainWorld : public BoardWorld {
  protected:
    MainWorld() {
        const auto sample = std::filesystem::path(DICEBOARD_ASSET_ROOT) / "Assets/Res";
        for (const auto& entry : std::filesystem::directory_iterator(sample / "DB")) {
            auto target = root_ / "Assets/Res/DB" / entry.path().filename();
            if (!std::filesystem::exists(target)) {
                std::filesystem::copy_file(entry.path(), target);
            }
        }
        ReloadTables();
        for (const char* package : {"Common", "Main", "Cash", "Icon"}) {
            auto file = sample / "UI" / package / (std::string(package) + "_fui.bytes");
            EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr) << package;
        }
        FUI::children.clear();
        LayerManager::Instance().Init();
        PanelManager::Instance().Init();
        PanelManager::Instance().SetIconAdHooks({}, {});
        MaskComponent::Install();
        UIMain::isInited = false;
        OpenManager::Instance().isCMD = false;
        PlayerManager::Instance().IsActivityBtn = false;

        PlayerManager::Instance().Init();
        BuildManager::Instance().Init();
        TaskManager::Instance().Init();
        ActivityManager::Instance().Init();
        OpenManager::Instance().Init();
        RedPointManager::Instance().Init();
    }

    ~MainWorld() override {
        if (main != nullptr) {
            PanelManager::Instance().Remove(std::string("MainUI"));
            main = nullptr;
        }
        PanelManager::Instance().Dispose();
        link_.Close();
        RedPointManager::Instance().Dispose();
        OpenManager::Instance().Dispose();
        OpenManager::Instance().isCMD = false;
        ActivityManager::Instance().Data->StopCountdown();
        UIMain::isInited = false;
        FUI::SetMatteFactory(nullptr);
        FUI::children.clear();
    }

    void ReloadTables() {
        platform::LogCapture quiet;
        DBManager::Instance().Init();
    }
    // The lap-goal table.
    void Goals(const std::vector<int>& goals) {
        std::vector<GoalDB> rows;
        for (int goal : goals) {
            GoalDB row;
            row.set_id(static_cast<int>(rows.size()) + 1);
            row.set_goal(goal);
            row.set_prop(goal % 2 == 0 ? 3 : 7);
            rows.push_back(row);
        }
        test::WriteBytes(root_ / "Assets/Res/DB/GoalDB.bytes", test::TableFile<GoalDBWrap>(rows));
        ReloadTables();
    }

    // The main window as the main scene opens it.
    std::shared_ptr<UIMain> OpenMain() {
        main = PanelManager::Instance().ShowPanel<UIMain>(Main::FUIMainUI::CreateGObject(),
                                                          LayerEnum::BackGround, 0);
        return main;
    }

    static void Fire(EventName<> name) { EventManager::Instance().TriggerEvent(name); }
    static bool Click(const std::shared_ptr<platform::uikit::UIObject>& object) {
        return platform::uikit::UIRuntime::Get().Click(object);
    }
    // Whole seconds of frames of a quarter second, so the one-second timers tick exactly.
    void Seconds(int n) { platform::app::StepFrames(app(), *clock, 4 * n, 0.25); }

    // The toast on screen and the ones waiting, in order.
    static std::vector<std::string> Toasts() {
        std::vector<std::string> out;
        auto tips = UITips::Instance();
        if (tips->curAni && tips->curAni->playing() && !tips->styleList.empty()) {
            out.push_back(tips->styleList[0]->descText->text());
        }
        for (const auto& [style, text] : tips->GetData()) {
            out.push_back(text);
        }
        return out;
    }
    // Lets the toasts play out.
    void ClearToasts() {
        Seconds(10);
        UITips::Instance()->tipsData.clear();
    }

    // The loopback game server, connected; the client's sends reach it.
    diceboard::testing::TestServer& Server() { return link_.Server(); }
    // The client messages the server has received since the last call, as (protocol id,
    // body), once the marker sent after the steps under test has arrived.
    std::vector<std::pair<std::int64_t, sproto::Bytes>> Received() {
        auto& server = Server();
        CommonHelper::SendData(KORVAN_CS_GUIDE_PROTO{});
        const auto marker = IdOf<KORVAN_CS_GUIDE_PROTO>();
        std::vector<std::pair<std::int64_t, sproto::Bytes>> out;
        diceboard::testing::PollUntil([&] {
            out.clear();
            const auto messages = server.ClientMessages();
            for (std::size_t i = seen_; i < messages.size(); ++i) {
                out.push_back(LoopbackLink::Decode(messages[i]));
            }
            return !out.empty() && out.back().first == marker;
        });
        seen_ += out.size();
        if (!out.empty()) {
            out.pop_back();
        }
        return out;
    }
    std::vector<std::int64_t> ReceivedIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, body] : Received()) {
            ids.push_back(id);
        }
        return ids;
    }

    std::shared_ptr<UIMain> main;

  private:
    LoopbackLink link_;
    std::size_t seen_ = 0;
};

}  // namespace diceboard::gametest
