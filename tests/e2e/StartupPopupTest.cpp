// After the login, against the test server and the test web host: the icon-advert flag
// is asked for with the profile; the start-up pop-ups of a first login (clock-in, piggy
// bank, the cash-out order) open one after another as each closes, the piggy bank once;
// the server's tutorial step waits for them and then sits on the dice button, whose tap
// rolls and reports the step.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "game/activity/GuideManager.h"
#include "game/player/PlayerManager.h"
#include "messages/ACTIVITY.h"
#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/ORDER.h"
#include "messages/PLAYERINFO.h"
#include "messages/TASK.h"
#include "platform/uikit/UILoader.h"
#include "game/CommonHelper.h"
#include "ui/LayerManager.h"
#include "windows/features/UIGuide.h"
#include "windows/main/UIMain.h"

namespace diceboard::e2e {
namespace {

using ::testing::ElementsAre;

// A first login on the second lap of map 1, the cash-out activity running, not clocked
// in today, a piggy bank, and tutorial step 1.
std::vector<ByteString> StartMessages() {
    std::vector<ByteString> out{LoginComplete()};
    PLAYERINFO_SC_PROTO player;
    player.set_player_id(7);
    player.set_name("acc1");
    out.push_back(PackSproto(player));
    PLAYERINFO_SC_MONEY_PROTO money;
    money.set_gold(4200);
    money.set_pp(120);
    out.push_back(PackSproto(money));
    KORVAN_SC_MAP_PROTO map;
    map.set_map_id(1);
    map.set_actor_id(1);
    map.set_theme_id(1);
    map.set_brick_id(1);
    map.set_grid_id(1);
    map.set_map_turn_num(2);
    out.push_back(PackSproto(map));
    KORVAN_SC_DICEINFO_PROTO dice;
    dice.set_dice_num(3);
    dice.set_dice_limit(50);
    out.push_back(PackSproto(dice));
    BUILD_SC_PROTO building;
    building.set_build_level(1);
    out.push_back(PackSproto(building));
    TASK_SC_FIRST_LOGIN_PROTO first;
    first.set_type(1);
    out.push_back(PackSproto(first));
    ACTIVITY_SC_DATA_PROTO base;
    base.set_clock(3600);
    out.push_back(PackSproto(base));
    ACTIVITY_SC_CLOCK_PROTO clock;
    clock.set_today_clock(0);
    out.push_back(PackSproto(clock));
    ACTIVITY_SC_PIGGY_PROTO piggy;
    piggy.set_pp_piggy(50);
    piggy.set_piggy_time(600);
    out.push_back(PackSproto(piggy));
    KORVAN_SC_GUIDE_PROTO step;
    step.set_guide(1);
    out.push_back(PackSproto(step));
    return out;
}

class StartupPopupTest : public ClientWorld {
  protected:
    void SetUp() override {
        ClientWorld::SetUp();
        // The managers live for the process: what an earlier run left is put back.
        GuideManager::Instance().Dispose();
        PlayerManager::Instance().IconAdFlag = 0;
        PlayerManager::Instance().IconAdVideoNum = 20;
        server.Route("POST", "/api/okspin", [](const TestHttpRequest&) {
            return TestHttpReply{200, R"({"data": {"first_order": 1, "video_limit": 3}})",
                                 "application/json"};
        });
        server.SetScript(WsScript().ThenAnswer([](std::span<const std::uint8_t> bytes) {
            std::vector<ByteString> out;
            ClientFrame frame = DecodeClient(bytes);
            if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
                out.push_back(LoginReply(0, 4242));
                for (auto& message : StartMessages()) {
                    out.push_back(std::move(message));
                }
            } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
                out.push_back(HeartbeatReply());
            }
            return out;
        }));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
            // The features that open their windows by themselves have done so before.
            settings.SetString("acc1ShowIds", "1,2,11,12,13,15");
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(RunUntil([&] {
            return gm().transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr;
        }));
    }
    static bool IsOpen(const char* name) { return PanelManager::Instance().GetFUI(name) != nullptr; }
    static int OnPanelLayer(const std::string& name) {
        int count = 0;
        for (const auto& child : LayerManager::Instance().GetLayer(LayerEnum::Panel)->children()) {
            count += child->resourceName() == name && !child->isDisposed() ? 1 : 0;
        }
        return count;
    }
    static std::shared_ptr<UIGuide> Overlay() { return GuideManager::Instance().guideView; }
    static bool OverlayShown() {
        auto overlay = Overlay();
        return overlay != nullptr && overlay->NodeGO->visible() && overlay->NodeGO->onStage();
    }
    std::size_t Count(std::int64_t id) const { return ClientFrames(id).size(); }
};

TEST_F(StartupPopupTest, TheProfileAsksForTheIconAdvertFlagWithTheReleaseKey) {
    ASSERT_TRUE(Settle([&] { return PlayerManager::Instance().IconAdFlag == 1; }));
    EXPECT_EQ(PlayerManager::Instance().IconAdVideoNum, 3);
    auto requests = Requests("/api/okspin");
    ASSERT_EQ(requests.size(), 1U);
    EXPECT_EQ(requests[0].Field("player_id"), "7");
    EXPECT_EQ(requests[0].Field("server"), "dice_1");
    EXPECT_FALSE(requests[0].Header("User-Agent").empty());
}

TEST_F(StartupPopupTest, TheFirstLoginsPopUpsOpenOneAfterAnotherAndTheTutorialWaitsForThem) {
    ASSERT_TRUE(IsOpen("ClockIn2"));
    EXPECT_FALSE(IsOpen("Piggybank"));
    Frames(2);
    EXPECT_FALSE(OverlayShown()) << "the clock-in window covers the main screen";

    PanelManager::Instance().Remove(std::string("ClockIn2"));
    ASSERT_TRUE(IsOpen("Piggybank"));
    EXPECT_EQ(OnPanelLayer("Piggybank"), 1);

    ASSERT_TRUE(Settle([&] { return Count(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()) >= 1; }));
    const auto asked = Count(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>());  // the bar's own request
    PanelManager::Instance().Remove(std::string("Piggybank"));
    ASSERT_TRUE(Settle([&] { return Count(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()) == asked + 1; }));
    EXPECT_EQ(OnPanelLayer("Piggybank"), 0);
    EXPECT_FALSE(IsOpen("ClockIn2"));

    // Back on the main screen the tutorial's first step sits on the dice button.
    ASSERT_TRUE(OverlayShown());
    auto dice = CommonHelper::GetTag("MainUI,mainBottom,bottomNode,diceBtn");
    EXPECT_EQ(Overlay()->mask->areaNode->LocalToGlobal({0, 0}).x, dice->LocalToGlobal({0, 0}).x);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Overlay()->clickArea));
    ASSERT_TRUE(Settle([&] { return Count(IdOf<KORVAN_CS_GUIDE_PROTO>()) == 1; }));
    EXPECT_EQ(ClientFrames(IdOf<KORVAN_CS_GUIDE_PROTO>())[0].As<KORVAN_CS_GUIDE_PROTO>().guide(), 1);
    EXPECT_EQ(Count(IdOf<KORVAN_CS_DICE_PROTO>()), 1U);
    EXPECT_FALSE(OverlayShown());
}

}  // namespace
}  // namespace diceboard::e2e
