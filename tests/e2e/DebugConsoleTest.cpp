// The debug console on the main window of a logged-in client: a line goes to the game
// server only when the chosen server entry's "is_gm" is 1.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "messages/KORVAN.h"
#include "messages/PLAYERINFO.h"
#include "game/CommonHelper.h"
#include "views/Main/FUIGMBtn.h"
#include "views/Main/FUIMainUI.h"

namespace diceboard::e2e {
namespace {

class DebugConsoleTest : public ClientWorld {
  protected:
    // Logs in and waits until the main screen is up.
    void EnterMain() {
        server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 4242, true)));
        Boot([](platform::settings::StoredSettings& settings) { settings.SetInt("loginFlag", 1); });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(RunUntil([&] { return gm().MainState() && gm().transitionUnLock; }));
        // The map transition holds the input until it has played.
        ASSERT_TRUE(RunUntil([&] { return gm().IsOpen(); }));
        main =
            std::dynamic_pointer_cast<Main::FUIMainUI>(PanelManager::Instance().GetFUI("MainUI"));
        ASSERT_NE(main, nullptr);
    }
    // Types the line, presses the send button, and returns the debug commands the server
    // has received once a request sent after them has arrived.
    std::vector<PLAYERINFO_CS_GM_PROTO> SendLine(const std::string& line) {
        main->gmText->SimulateTyping(line);
        EXPECT_TRUE(platform::uikit::UIRuntime::Get().Click(main->gmBtn->self));
        CommonHelper::SendData(KORVAN_CS_DICE_PROTO{});
        EXPECT_TRUE(Settle([&] { return !ClientFrames(IdOf<KORVAN_CS_DICE_PROTO>()).empty(); }));
        std::vector<PLAYERINFO_CS_GM_PROTO> out;
        for (const auto& frame : ClientFrames(IdOf<PLAYERINFO_CS_GM_PROTO>())) {
            out.push_back(frame.As<PLAYERINFO_CS_GM_PROTO>());
        }
        return out;
    }

    std::shared_ptr<Main::FUIMainUI> main;
};

TEST_F(DebugConsoleTest, TheGmEntrysConsoleSendsItsLineToTheServer) {
    EnterMain();
    EXPECT_TRUE(main->gmText->focused());
    auto sent = SendLine("4 50000");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].type(), 4);
    EXPECT_EQ(sent[0].num(), 50000);
    EXPECT_EQ(main->gmText->text(), "");
}

TEST_F(DebugConsoleTest, AnotherEntrysConsoleSendsNothing) {
    std::string config = DefaultConfig();
    config.replace(config.find(R"("is_gm": "1")"), 12, R"("is_gm": "0")");
    SetConfig(config);
    EnterMain();
    EXPECT_THAT(SendLine("4 50000"), ::testing::IsEmpty());
    EXPECT_EQ(main->gmText->text(), "");
    EXPECT_TRUE(log.Contains("debug commands are off"));
}

}  // namespace
}  // namespace diceboard::e2e
