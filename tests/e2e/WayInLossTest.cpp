// A connection lost on the way in, at each moment from the login request to the main
// screen: whichever window is up, the player is told, and the box leads back to the login.
#include <gmock/gmock.h>

#include "ClientWorld.h"
#include "game/CommonHelper.h"
#include "windows/main/UIMain.h"
#include "windows/passing/UIWaitPassing.h"

namespace diceboard::e2e {
namespace {

constexpr const char* kLost = "Connection lost. Please log in again.";

bool IsLogin(std::span<const std::uint8_t> bytes) {
    return DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>();
}

std::shared_ptr<UIMain> Main() {
    return std::dynamic_pointer_cast<UIMain>(PanelManager::Instance().GetFUI("MainUI"));
}

struct WayInCase {
    const char* name;
    // The server's side, up to the loss; none: it answers everything, and the loss comes
    // on the main screen.
    std::function<void(WsScript&)> script;
    bool storedCookie;  // an automatic login behind the waiting curtain
    // The box the player gets: the lost-connection box, or the login's own time-out box.
    int box;
    // The lost-connection box waits for the main screen.
    bool onTheMainScreen;
    // Seconds from the loss until the box, at most.
    double within;
};

class WayInLossTest : public ClientWorld, public ::testing::WithParamInterface<WayInCase> {
  protected:
    // Every login answered with the start messages, every heartbeat answered.
    static std::vector<ByteString> Answer(std::span<const std::uint8_t> bytes) {
        std::vector<ByteString> out;
        ClientFrame frame = DecodeClient(bytes);
        if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
            out.push_back(LoginReply(0, 77));
            for (auto& message : StartMessages()) {
                out.push_back(std::move(message));
            }
        } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
            out.push_back(HeartbeatReply());
        }
        return out;
    }
};

TEST_P(WayInLossTest, ThePlayerIsToldAndTheBoxLeadsBackToTheLogin) {
    const WayInCase& c = GetParam();
    WsScript script;
    if (c.script) {
        c.script(script);
    } else {
        script.ThenAnswer(&WayInLossTest::Answer);
    }
    server.SetScript(std::move(script));
    Boot([&](platform::settings::StoredSettings& settings) {
        settings.SetInt("loginFlag", 1);
        settings.SetString("inviteCode", "abc");
        if (c.storedCookie) {
            settings.SetInt("cookie", 555);
            settings.SetString("openid", "acc1");
        }
    });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    if (!c.storedCookie) {
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    }
    if (c.script) {
        // Without letting time pass: from here on, the way in has lost its connection (or,
        // against a silent server, has had its answer).
        ASSERT_TRUE(Settle([&] { return server.EndedConnections() > 0 || StatEvent("Login_ServerRet"); }));
    } else {
        ASSERT_TRUE(RunUntil([&] { return gm().transitionUnLock && gm().IsOpen(); }));
        server.CutConnections();
    }
    const double start = platform::app::Application::Instance().unscaledTime();
    bool boxBeforeTheMainScreen = false;
    ASSERT_TRUE(RunUntil([&] {
        if (Box() != nullptr && !gm().transitionUnLock) {
            boxBeforeTheMainScreen = true;
        }
        return Box() != nullptr;
    })) << "the player is never told";
    const double waited = platform::app::Application::Instance().unscaledTime() - start;
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_EQ(BoxText(), CommonHelper::GetTips(c.box));
    if (c.box == 154) {
        // The login's own time-out: the login window stays, and its button tries again.
        EXPECT_NEAR(waited, 10, 0.05);
        EXPECT_NE(LoginWindow(), nullptr);
        EXPECT_FALSE(gm().isNetBox);
        return;
    }
    EXPECT_LT(waited, c.within) << "told when it happens";
    if (c.onTheMainScreen) {
        EXPECT_FALSE(boxBeforeTheMainScreen);
        EXPECT_NE(Main(), nullptr);
        EXPECT_EQ(LoginWindow(), nullptr);
    } else {
        EXPECT_NE(LoginWindow(), nullptr) << "told over the login window";
        EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr)
            << "no curtain waits for a main screen that is not coming";
    }
    ASSERT_TRUE(RunUntil([] { return gm().IsOpen(); })) << "the box can be confirmed";
    auto loginScene = platform::scene::SceneManager::Instance().GetActiveScene();
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    ASSERT_TRUE(RunUntil(
        [&] { return platform::scene::SceneManager::Instance().GetActiveScene() != loginScene; }));
    EXPECT_EQ(platform::scene::SceneManager::Instance().GetActiveScene()->name(), "Login");
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_FALSE(gm().isNetBox);
}

INSTANTIATE_TEST_SUITE_P(
    Moments, WayInLossTest,
    ::testing::Values(
        WayInCase{"BeforeTheAnswer", [](WsScript& s) { s.Expect("the login", IsLogin).Drop(); },
                  false, 154, false, 10.5},
        WayInCase{"AfterTheAnswer",
                  [](WsScript& s) { s.Expect("the login", IsLogin).Send(LoginReply(0, 5)).Drop(); },
                  false, 52, false, 0.5},
        WayInCase{"AfterTheAnswerOfANewAccount",
                  [](WsScript& s) {
                      s.Expect("the login", IsLogin).Send(LoginReply(15, 0)).Drop();
                  },
                  false, 52, false, 0.5},
        WayInCase{"AfterTheAnswerBehindTheCurtain",
                  [](WsScript& s) { s.Expect("the login", IsLogin).Send(LoginReply(0, 5)).Drop(); },
                  true, 52, false, 0.5},
        WayInCase{"AnAnswerThenSilence",
                  [](WsScript& s) {
                      s.Expect("the login", IsLogin).Send(LoginReply(0, 5)).Freeze();
                  },
                  false, 52, false, 21.5},
        WayInCase{"DuringTheMainScenesLoad",
                  [](WsScript& s) {
                      s.Expect("the login", IsLogin).Send(LoginReply(0, 5));
                      for (auto& message : StartMessages()) {
                          s.Send(std::move(message));
                      }
                      s.Drop();
                  },
                  false, 52, true, 8},
        WayInCase{"DuringTheMainScenesLoadBehindTheCurtain",
                  [](WsScript& s) {
                      s.Expect("the login", IsLogin).Send(LoginReply(0, 5));
                      for (auto& message : StartMessages()) {
                          s.Send(std::move(message));
                      }
                      s.Drop();
                  },
                  true, 52, true, 8},
        WayInCase{"AtTheMainScreen", nullptr, false, 52, true, 0.5}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diceboard::e2e
