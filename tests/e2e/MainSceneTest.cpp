// From the login to the main screen: the main window on the background with the balances,
// shields and dice stock of the server's start messages, the board of the player's map
// drawn with the pawn on its cell, the activation step and analytics of the main scene,
// and the waiting curtain of an automatic login that opens once the main screen is up.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
#include "game/board/RoleManager.h"
#include "messages/BUILD.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "platform/scene/Camera.h"
#include "ui/CameraManager.h"
#include "game/CommonHelper.h"
#include "ui/LayerManager.h"
#include "windows/main/MainBottomComponent.h"
#include "windows/main/UIMain.h"

namespace diceboard::e2e {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class MainSceneTest : public ClientWorld {
  protected:
    // Answers the login with the start messages and every heartbeat.
    static WsScript::Answerer GameAnswerer() {
        return [](std::span<const std::uint8_t> bytes) {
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
        };
    }
    void BootWith(const std::function<void(platform::settings::StoredSettings&)>& more = {}) {
        server.SetScript(WsScript().ThenAnswer(GameAnswerer()));
        Boot([&](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
            if (more) {
                more(settings);
            }
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    }
    // Logs in by the button and waits until the map transition has opened on the main
    // screen.
    void LogInToTheMainScreen() {
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(RunUntil([&] {
            return gm().transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr;
        }));
    }
    static std::shared_ptr<UIMain> Main() {
        return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
    }
    std::vector<std::string> ActivationSteps() const {
        std::vector<std::string> steps;
        for (const auto& request : Requests("/api/jump_active")) {
            steps.push_back(request.Field("step").value_or("?"));
        }
        return steps;
    }
};

TEST_F(MainSceneTest, TheLoginEndsOnTheMainScreenWithTheBalancesAndTheBoardDrawn) {
    BootWith();
    LogInToTheMainScreen();

    auto main = Main();
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(gm().MainState());
    EXPECT_EQ(main->layer, LayerEnum::BackGround);
    EXPECT_EQ(main->panelType, 0);
    EXPECT_EQ(main->NodeGO->parent(), LayerManager::Instance().GetLayer(LayerEnum::BackGround));
    EXPECT_EQ(LoginWindow(), nullptr);
    EXPECT_FALSE(UIPackageManager::Instance().IsExist("Login"));
    EXPECT_TRUE(StatEvent("BeginInitMap"));
    ASSERT_TRUE(Settle([&] { return ActivationSteps().size() == 4; }));
    EXPECT_THAT(ActivationSteps(), Contains("4"));

    // The top bar shows the balances, the shields and the laps of the start messages.
    auto& money = *main->topNode->moneyNode;
    EXPECT_EQ(money.ppText->text(), CommonHelper::MoneyNormal(1234, false));
    EXPECT_EQ(money.amzText->text(), CommonHelper::MoneyNormal(560, false));
    EXPECT_EQ(money.ppText->text(), "$ 12.34");
    std::vector<int> shields;
    for (const auto& shield :
         {main->topNode->shield01, main->topNode->shield02, main->topNode->shield03}) {
        shields.push_back(shield->ctrl->selectedIndex());
    }
    EXPECT_THAT(shields, ElementsAre(0, 0, 1));
    EXPECT_EQ(main->topNode->turnBar->turnNumText->text(), "0");
    EXPECT_EQ(main->bottomCom->owner->diceSeat->stepNum->text(), "3/50");
    // The seven-day sign-in, open without a tutorial step, shows itself once over it.
    EXPECT_NE(PanelManager::Instance().GetFUI("SevenDaySign"), nullptr);
    PanelManager::Instance().Remove(std::string("SevenDaySign"));
    EXPECT_TRUE(PanelManager::Instance().IsMain());
    EXPECT_TRUE(gm().IsOpen());

    // The board of map 1 under the main layer, seen by the main camera, the pawn on cell 5.
    auto& board = MapManager::Instance();
    EXPECT_EQ(board.MapId, 1);
    EXPECT_EQ(board.MaxId, 24);
    ASSERT_NE(board.rootNode, nullptr);
    EXPECT_EQ(board.rootNode->parent(), gm().MainLayer);
    auto camera = CameraManager::Instance().MainCamrea;
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->node()->name(), "Main Camera");
    auto cell = board.GetGrid(5, false);
    ASSERT_NE(cell, nullptr);
    auto pawn = RoleManager::Instance().selfRole;
    ASSERT_NE(pawn, nullptr);
    EXPECT_EQ(pawn->RoleObj->name(), "Role02");
    const auto at = pawn->RoleObj->position();
    const auto place = cell->SelfTF->position();
    EXPECT_NEAR(at.x, place.x, 1e-4f);
    EXPECT_NEAR(at.y, place.y + 0.925f, 1e-4f);
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(MainSceneTest, TheBarAsksForTheActivityOrderAndTheDiceButtonRolls) {
    BootWith();
    LogInToTheMainScreen();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<ORDER_CS_ACTIVE_INFO_PROTO>()).empty(); }));
    auto dice = Main()->bottomCom->owner->diceBtn->self;
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(dice));
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<KORVAN_CS_DICE_PROTO>()).empty(); }));
    EXPECT_FALSE(gm().IsOpen()) << "input waits for the roll's answer";
}

TEST_F(MainSceneTest, AnAutomaticLoginWaitsBehindTheCurtainUntilTheMainScreenIsUp) {
    BootWith([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    ASSERT_TRUE(Settle([] { return PanelManager::Instance().GetFUI("Passing") != nullptr; }));
    ASSERT_TRUE(RunUntil([&] { return Main() != nullptr; }));
    EXPECT_NE(PanelManager::Instance().GetFUI("Passing"), nullptr)
        << "the curtain waits for the main screen";
    ASSERT_TRUE(RunUntil([] { return PanelManager::Instance().GetFUI("Passing") == nullptr; }));
    EXPECT_TRUE(gm().transitionUnLock);
    EXPECT_TRUE(gm().IsOpen());
    EXPECT_TRUE(platform::uikit::UIRoot::Instance()->touchable());
    EXPECT_EQ(Main()->bottomCom->owner->diceSeat->stepNum->text(), "3/50");
    EXPECT_EQ(LoginWindow(), nullptr);
}

}  // namespace
}  // namespace diceboard::e2e
