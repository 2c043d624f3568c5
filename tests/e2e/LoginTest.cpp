// The way from start-up to the main screen: configuration, login window, server key,
// connection, login exchange, analytics; the cookie, error 11 and new-account variants.
#include <gmock/gmock.h>

#include <fstream>

#include "ClientWorld.h"

namespace diceboard::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class LoginTest : public ClientWorld {
  protected:
    // Boots with the switch stored on and waits for the login window.
    void BootToLoginWindow(
        const std::function<void(platform::settings::StoredSettings&)>& more = {}) {
        Boot([&](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
            if (more) {
                more(settings);
            }
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    }
    void ClickLogin() {
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    }
};

TEST_F(LoginTest, AServerKeyRequestThatFailsIsShownAndTheNextTapTriesAgain) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 4242, true)));
    BootToLoginWindow();
    for (int status : {500, 404, 503}) {
        SCOPED_TRACE(status);
        server.Route("POST", "/api/jump_server", [status](const TestHttpRequest&) {
            return TestHttpReply{status, "down"};
        });
        ClearToast();
        ClickLogin();
        ASSERT_TRUE(RunUntil([&] { return !ToastText().empty(); }));  // after the last one
        EXPECT_EQ(ToastText(), "No server found. Please try again later.");
        EXPECT_EQ(gm().socket, nullptr) << "no connection without a server key";
        EXPECT_NE(LoginWindow(), nullptr);
    }
    server.Route("POST", "/api/jump_server", [](const TestHttpRequest&) {
        return TestHttpReply{200, "dice_1"};
    });
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return StatEvent("BeginLoadUI"); }));
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>()).size(), 1u);
}

TEST_F(LoginTest, LoginButtonLeadsThroughKeyConnectionAndLoginToTheMainScreen) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 4242, true)));
    BootToLoginWindow();
    EXPECT_EQ(UpdateScene::loginFlag, 1);
    EXPECT_EQ(gm().ServerAddress, server.WsUrl());  // the release entry
    EXPECT_FALSE(gm().isAutoMain);
    EXPECT_THAT(ClientFrames(), IsEmpty()) << "nothing logs in before the button";

    ClickLogin();
    ASSERT_TRUE(Settle([&] { return StatEvent("BeginLoadUI"); }));

    auto keys = Requests("/api/jump_server");
    ASSERT_EQ(keys.size(), 1u);
    const auto& key = keys[0];
    EXPECT_EQ(key.Header("User-Agent"), "com.bramil.diceboard_v1.0.0");
    std::vector<std::string> names;
    for (const auto& [name, value] : key.form) {
        names.push_back(name);
    }
    EXPECT_THAT(names,
                ElementsAre("system", "isOpen", "country", "version", "packName", "lang", "imei"));
    EXPECT_EQ(key.Field("isOpen"), "1");
    EXPECT_EQ(key.Field("imei"), "device-1");

    auto logins = ClientFrames(IdOf<LOGIN_CS_PROTO>());
    ASSERT_EQ(logins.size(), 1u);
    auto login = logins[0].As<LOGIN_CS_PROTO>();
    EXPECT_EQ(login.openid(), "KQZabc");
    EXPECT_TRUE(login.HasSid());
    EXPECT_EQ(login.sid(), "VAXO_RIDLE");
    EXPECT_EQ(login.platform(), "test");
    EXPECT_TRUE(login.HasCookie());
    EXPECT_EQ(login.cookie(), 0);
    EXPECT_EQ(gm().openid, "KQZabc");

    EXPECT_TRUE(StatEvent("Login_Enter"));
    EXPECT_TRUE(log.Contains("SetProfile: KQZabc"));
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), 4242);
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("openid"), "KQZabc");
    // Every package of the main scene loads; the main scene is set up behind the map
    // transition and the main window opens.
    ASSERT_TRUE(RunUntil([&] { return gm().MainState() && gm().transitionUnLock; }));
    EXPECT_FALSE(log.Contains("is not available"));
    EXPECT_NE(PanelManager::Instance().GetFUI("MainUI"), nullptr);
    EXPECT_EQ(LoginWindow(), nullptr);

    std::vector<std::string> steps;
    ASSERT_TRUE(Settle([&] {
        steps.clear();
        for (const auto& request : Requests("/api/jump_active")) {
            steps.push_back(request.Field("step").value_or("?"));
        }
        return steps.size() == 4;
    }));
    // Each step is a request of its own, so they may reach the host in any order.
    EXPECT_THAT(steps, ::testing::UnorderedElementsAre("1", "2", "3", "4"));
    EXPECT_THAT(server.Failures(), IsEmpty());
}

TEST_F(LoginTest, ALoginWithoutATypedNameIsThisInstallationsOwnAccount) {
    // The invite code has not come yet (it comes 1.5 s after the plug-in starts, the login
    // window opens at once): the installation's identifier stands in for it.
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(15, 0, true)));
    Boot([](platform::settings::StoredSettings& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_EQ(LoginWindow()->accounts->openIdText->text(), "KQZdevice-1");
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()).empty(); }));
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>().openid(), "KQZdevice-1");
    // The plug-in's code, when it comes, is the same installation's: the account stays.
    ASSERT_TRUE(RunUntil(
        [] { return !platform::settings::StoredSettings::Instance().GetString("inviteCode").empty(); },
        0.1));
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("inviteCode"), "device-1");
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("openid"), "KQZdevice-1");
}

TEST_F(LoginTest, AnInstallationGivenNoDeviceIdLogsInUnderTheIdentifierItKeeps) {
    deviceId.clear();
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(15, 0, true)));
    Boot([](platform::settings::StoredSettings& settings) { settings.SetInt("loginFlag", 1); });
    std::ifstream kept(dir / "device-id");
    std::string id;
    ASSERT_TRUE(std::getline(kept, id));
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(platform::app::Application::Instance().deviceUniqueIdentifier(), id);
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()).empty(); }));
    const auto login = ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>();
    EXPECT_EQ(login.openid(), "KQZ" + id);
    EXPECT_EQ(Requests("/api/jump_server")[0].Field("imei"), id);
}

TEST_F(LoginTest, NewAccountCreatesItsPlayer) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(15, 0, true)));
    BootToLoginWindow();
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()).empty(); }));
    auto create =
        ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>())[0].As<LOGIN_CS_CREATEPLAYER_PROTO>();
    EXPECT_EQ(create.openid(), "KQZabc");
    EXPECT_EQ(create.name(), "KQZabc");
    EXPECT_EQ(create.model(), "model-x");
    EXPECT_EQ(create.imei(), "device-1");
    EXPECT_EQ(create.system(), 1);
    EXPECT_EQ(create.country(), "");
    EXPECT_EQ(create.lang(), "");
    EXPECT_FALSE(LoginWindow()->isWaiting);
}

TEST_F(LoginTest, StoredCookieLogsInByItselfAndAStaleOneFallsBackToTheToken) {
    // A login with a cookie is refused as stale; the token login that follows succeeds.
    server.SetScript(WsScript().ThenAnswer([](std::span<const std::uint8_t> bytes) {
        std::vector<ByteString> out;
        ClientFrame frame = DecodeClient(bytes);
        if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
            if (frame.As<LOGIN_CS_PROTO>().cookie() != 0) {
                out.push_back(LoginReply(11, 0));
            } else {
                out.push_back(LoginReply(0, 888));
                out.push_back(LoginComplete());
            }
        }
        return out;
    }));
    BootToLoginWindow([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    EXPECT_TRUE(gm().isAutoMain);
    ASSERT_TRUE(Settle([&] { return StatEvent("Login_Enter"); }));

    auto logins = ClientFrames(IdOf<LOGIN_CS_PROTO>());
    ASSERT_EQ(logins.size(), 2u);
    auto first = logins[0].As<LOGIN_CS_PROTO>();
    EXPECT_EQ(first.openid(), "acc1");
    EXPECT_EQ(first.cookie(), 555);
    EXPECT_FALSE(first.HasSid());
    auto second = logins[1].As<LOGIN_CS_PROTO>();
    EXPECT_EQ(second.openid(), "acc1");
    EXPECT_EQ(second.cookie(), 0);
    EXPECT_EQ(second.sid(), "VAXO_RIDLE");
    EXPECT_EQ(Requests("/api/jump_server").size(), 2u);
    EXPECT_EQ(server.WebSocketConnections(), 2);
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), 888);
}

// What a login answer leaves of the stored session.
struct CookieCase {
    int errCode;
    int replyCookie;
    int storedAfter;
};

class LoginCookieTest : public LoginTest, public ::testing::WithParamInterface<CookieCase> {};

TEST_P(LoginCookieTest, OnlyASuccessfulAnswerReplacesTheStoredCookie) {
    const CookieCase c = GetParam();
    server.SetScript(WsScript().ThenAnswer([c](std::span<const std::uint8_t> bytes) {
        std::vector<ByteString> out;
        if (DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>()) {
            out.push_back(LoginReply(c.errCode, c.replyCookie));
        }
        return out;
    }));
    BootToLoginWindow([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    ASSERT_TRUE(Settle([&] { return log.Contains("OnLogin, errCode: "); }));
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), c.storedAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, LoginCookieTest,
                         ::testing::Values(CookieCase{0, 777, 777},   // accepted: the new session
                                           CookieCase{11, 0, 0},      // stale: forgotten
                                           CookieCase{5, 0, 555},     // refused: kept
                                           CookieCase{15, 0, 555}));  // no player yet: kept

TEST_F(LoginTest, TheLoginTokenIsASetting) {
    UILogin::placeholderToken = "OTHER_TOKEN";
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    BootToLoginWindow();
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_PROTO>()).empty(); }));
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>().sid(), "OTHER_TOKEN");
    UILogin::placeholderToken = "VAXO_RIDLE";
}

TEST_F(LoginTest, NoAnswerWithinTenSecondsClosesTheConnectionAndShowsBox154) {
    server.SetScript(WsScript().ThenAnswer([](auto) { return std::vector<ByteString>{}; }));
    BootToLoginWindow();
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !server.ClientMessages().empty(); }));
    ASSERT_NE(gm().socket, nullptr);
    Frames(594);  // 9.9 s
    EXPECT_EQ(Box(), nullptr);
    EXPECT_TRUE(LoginWindow()->isWaiting);
    Frames(7);
    EXPECT_EQ(BoxText(), "Login timed out. Please try again.");
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_FALSE(LoginWindow()->isWaiting);
}

TEST_F(LoginTest, ATimeOutUnderTheWaitingCurtainUnlocksInputForBox154) {
    server.SetScript(WsScript().Freeze());
    BootToLoginWindow([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    ASSERT_TRUE(Settle([&] { return PanelManager::Instance().GetFUI("Passing") != nullptr; }));
    EXPECT_FALSE(platform::uikit::UIRoot::Instance()->touchable());
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "Login timed out. Please try again.");
    EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
    EXPECT_TRUE(platform::uikit::UIRoot::Instance()->touchable());
    EXPECT_TRUE(gm().IsOpen());
    EXPECT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    EXPECT_EQ(Box(), nullptr);
}

}  // namespace
}  // namespace diceboard::e2e
