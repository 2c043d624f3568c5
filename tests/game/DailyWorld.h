#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "MainWorld.h"
#include "game/ads/VideoManager.h"
#include "messages/ACTIVITY.h"
#include "messages/PLAYERINFO.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIPackage.h"
#include "platform/uikit/UIRoot.h"

namespace diceboard::gametest {

// The daily feature windows' world: the main screen's world with the ENAddition package
// beside the others, a player, and the video logic started with adverts skipped, so that
// a rewarded video is granted at once and reported in the next frame. The loopback game
// server is connected from the start.
class DailyWorld : public MainWorld {
  protected:
    DailyWorld() {
        auto file = std::filesystem::path(DICEBOARD_ASSET_ROOT) /
                    "Assets/Res/UI/ENAddition/ENAddition_fui.bytes";
        EXPECT_NE(platform::uikit::UIPackage::AddPackageFile(file), nullptr);
        PlayerManager::Instance().Data->player_id = 77;
        PlayerManager::Instance().isShowGet = false;
        auto& video = VideoManager::Instance();
        video.needCallback = false;
        video.ResetData();
        video.Init();
        video.JumpAD = true;
        settings().Open(root_ / "settings.dat");
        Server();
    }

    ~DailyWorld() override {
        VideoManager::Instance().Dispose();
        VideoManager::Instance().JumpAD = false;
        PlayerManager::Instance().isShowGet = false;
    }

    static void Close(const char* name) { PanelManager::Instance().Remove(std::string(name)); }
    static platform::settings::StoredSettings& settings() {
        return platform::settings::StoredSettings::Instance();
    }
    static ActivityData& Data() { return *ActivityManager::Instance().Data; }

    // The window recorded under that name, as T.
    template <class T>
    static std::shared_ptr<T> Window(const char* name) {
        return std::dynamic_pointer_cast<T>(PanelManager::Instance().GetFUI(name));
    }
    // The number of windows of that name on a layer's container.
    static int OnLayer(LayerEnum layer, const std::string& name) {
        int count = 0;
        auto container = LayerManager::Instance().GetLayer(layer);
        for (int i = 0; container && i < container->numChildren(); ++i) {
            if (container->GetChildAt(i)->resourceName() == name) {
                ++count;
            }
        }
        return count;
    }
    // A list item's child by name.
    static std::shared_ptr<platform::uikit::UIObject> Child(
        const std::shared_ptr<platform::uikit::UIList>& list, int index, const char* name) {
        return list->GetChildAt(index)->asCom()->GetChild(name);
    }
    static std::string Text(const std::shared_ptr<platform::uikit::UIObject>& object) {
        return object->asTextField()->text();
    }

    // The video reports the server received, as (placement, skip type, extra arguments).
    struct Report {
        int placement = 0;
        int type = 0;
        std::vector<int> args;
    };
    static std::vector<Report> Reports(
        const std::vector<std::pair<std::int64_t, sproto::Bytes>>& received) {
        std::vector<Report> out;
        for (const auto& [id, body] : received) {
            if (id != IdOf<PLAYERINFO_CS_VIDEO_REWARD_PROTO>()) {
                continue;
            }
            PLAYERINFO_CS_VIDEO_REWARD_PROTO report{std::span<const std::uint8_t>(body)};
            auto json = nlohmann::json::parse(report.exp());
            Report r{json["id"].get<int>(), report.type(), {}};
            for (int i = 1; json.contains("exp" + std::to_string(i)); ++i) {
                r.args.push_back(json["exp" + std::to_string(i)].get<int>());
            }
            out.push_back(r);
        }
        return out;
    }
};

}  // namespace diceboard::gametest
