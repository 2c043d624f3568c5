#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "MainWorld.h"
#include "game/activity/GuideManager.h"
#include "game/ads/ADBannerManager.h"
#include "messages/PLAYERINFO.h"
#include "platform/uikit/UIPackage.h"
#include "shell/ServerIndex.h"
#include "shell/ServerTable.h"
#include "sdk/UpdateScene.h"
#include "ui/UIPackageManager.h"
#include "windows/features/UIGuide.h"

namespace diceboard::gametest {

// The main screen's world with the tutorial and the start-up queue: the shipped Guide,
// ENAddition and Diversion packages registered as loaded, the sample tables (the
// tutorial's six steps among them), the tutorial manager and the start-up queue started
// in the game manager's order, and the client's sends read up to a marker of their own
// (the main screen's world marks with the tutorial's own message).
class GuideWorld : public MainWorld {
  protected:
    GuideWorld() {
        const auto ui = std::filesystem::path(DICEBOARD_ASSET_ROOT) / "Assets/Res/UI";
        for (const char* package : {"Guide", "ENAddition", "Diversion"}) {
            auto file = ui / package / (std::string(package) + "_fui.bytes");
            auto registered = platform::uikit::UIPackage::AddPackageFile(file);
            EXPECT_NE(registered, nullptr) << package;
            UIPackageManager::Instance().packages[package] = registered;
        }
        auto& guide = GuideManager::Instance();
        guide.Dispose();
        guide.isFirstScore = true;
        guide.Init();
        ADBannerManager::Instance().Init();
        UpdateScene::loginFlag = 1;
        ServerIndex::Release = "dice_1";
        ServerEntry({{"host", "ws://x"}});
    }

    ~GuideWorld() override {
        GuideManager::Instance().Dispose();
        for (const char* package : {"Guide", "ENAddition", "Diversion"}) {
            UIPackageManager::Instance().packages.erase(package);
        }
        UpdateScene::ServerInfo = nullptr;
        UpdateScene::loginFlag = 0;
        ServerIndex::Release.clear();
        PlayerManager::Instance().isScoreWait = false;
        PlayerManager::Instance().isPopupScore = false;
    }

    // The selected server entry ("dice_1") with these members.
    static void ServerEntry(std::vector<std::pair<std::string, std::string>> members) {
        auto entry = std::make_shared<ServerTable>();
        for (auto& [key, text] : members) {
            entry->Set(key, text);
        }
        auto servers = std::make_shared<ServerTable>();
        servers->Set("dice_1", entry);
        UpdateScene::ServerInfo = servers;
    }

    static GuideManager& Guide() { return GuideManager::Instance(); }
    static std::shared_ptr<UIGuide> Overlay() { return GuideManager::Instance().guideView; }
    static bool OverlayShown() {
        auto overlay = Overlay();
        return overlay != nullptr && overlay->NodeGO->visible() && overlay->NodeGO->onStage();
    }
    // The server's step message.
    static void Step(int step) {
        Send<KORVAN_SC_GUIDE_PROTO>([&](KORVAN_SC_GUIDE_PROTO& m) { m.set_guide(step); });
    }
    static void Balance(int pp, int amz = 0) {
        Send<PLAYERINFO_SC_MONEY_PROTO>([&](PLAYERINFO_SC_MONEY_PROTO& m) {
            m.set_pp(pp);
            m.set_amz(amz);
        });
    }
    // A plain window on a component of the shipped packages.
    std::shared_ptr<FUI> OpenWindow(const char* package, const char* component, int panelType) {
        return PanelManager::Instance().ShowPanel<PlainWindow>(
            platform::uikit::UIPackage::CreateObject(package, component), LayerEnum::Panel,
            panelType);
    }
    static void Close(const std::string& name) { PanelManager::Instance().Remove(name); }
    // Frames of a hundredth of a second.
    void Hundredths(int n) { platform::app::StepFrames(app(), *clock, n, 0.01); }

    // The client messages the server received since the last call, once the marker sent
    // after them has arrived.
    std::vector<std::pair<std::int64_t, sproto::Bytes>> Sent() {
        PLAYERINFO_CS_GM_PROTO marker;
        marker.set_type(-1);
        CommonHelper::SendData(marker);
        const auto markerId = IdOf<PLAYERINFO_CS_GM_PROTO>();
        std::vector<std::pair<std::int64_t, sproto::Bytes>> out;
        diceboard::testing::PollUntil([&] {
            out.clear();
            const auto messages = Server().ClientMessages();
            for (std::size_t i = sent_; i < messages.size(); ++i) {
                out.push_back(LoopbackLink::Decode(messages[i]));
            }
            return !out.empty() && out.back().first == markerId;
        });
        sent_ += out.size();
        if (!out.empty()) {
            out.pop_back();
        }
        return out;
    }
    std::vector<std::int64_t> SentIds() {
        std::vector<std::int64_t> ids;
        for (const auto& [id, body] : Sent()) {
            ids.push_back(id);
        }
        return ids;
    }
    // The steps the client reported done since the last call (other sends dropped).
    std::vector<int> ReportedSteps() {
        std::vector<int> steps;
        for (const auto& [id, body] : Sent()) {
            if (id == IdOf<KORVAN_CS_GUIDE_PROTO>()) {
                steps.push_back(KORVAN_CS_GUIDE_PROTO(std::span<const std::uint8_t>(body)).guide());
            }
        }
        return steps;
    }

    // A window that binds nothing but its object.
    class PlainWindow : public FUI {
      public:
        void Awake(std::shared_ptr<platform::uikit::UIObject> go) override {
            FUI::Awake(go);
            NodeGO = go;
        }
    };

  private:
    std::size_t sent_ = 0;
};

}  // namespace diceboard::gametest
