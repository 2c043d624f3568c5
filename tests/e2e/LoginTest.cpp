// The way from start-up to the main screen: configuration, login window, server key,
// connection, login exchange, analytics; the cookie, error 11 and new-account variants.
#include <gmock/gmock.h>

#include <algorithm>
#include <fstream>
#include <iterator>

#include "ClientWorld.h"

namespace diceboard::e2e {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Runs a whole client against a scripted server, from stored settings to the login exchange, and
// then checks both ends: the web requests and message frames the server received, and the
// settings, log and windows the client is left with. A test sets the server's script first and
// boots afterwards, because a stored cookie makes the client log in with no tap. It then taps the
// login button if the case needs it, and waits for a visible effect before it checks anything. The
// parameterized fixtures further down reuse these helpers with a table of cases.
class LoginTest : public ClientWorld {
  protected:
    // Boots with the switch stored on and waits for the login window.
    void BootToLoginWindow(
        const std::function<void(platform::settings::StoredSettings&)>& more = {}) {
        // The caller's settings are applied after the two defaults, so a test can add keys or
        // replace a default. They are stored as part of booting, before the client looks for a
        // cookie or an account.
        Boot([&](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
            // The default argument is an empty std::function, and calling that would throw
            // std::bad_function_call.
            if (more) {
                more(settings);
            }
        });
        // A failed ASSERT returns from this helper but not from the test that called it, which is
        // also why the helper must return void.
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    }
    // Needs an open login window, since the window is dereferenced without a check; call it after
    // the wait for the window.
    void ClickLogin() {
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    }
    // The installation's login identity, as its data directory keeps it.
    std::string Identity() const {
        // Read afresh on each call, so a test sees what the client has written by then. A missing
        // or empty file gives an empty string, which is why the main login test first asserts that
        // the identity is not empty.
        std::ifstream in(dir / "login-id");
        std::string line;
        std::getline(in, line);
        return line;
    }
};

TEST_F(LoginTest, AServerKeyRequestThatFailsIsShownAndTheNextTapTriesAgain) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 4242, true)));
    BootToLoginWindow();
    for (int status : {500, 404, 503}) {
        SCOPED_TRACE(status);
        // The status is captured by value because the handler is called after the lambda has been
        // handed over. Setting the route again for the same path is how each round, and the
        // success after the loop, changes the answer.
        server.Route("POST", "/api/jump_server", [status](const TestHttpRequest&) {
            return TestHttpReply{status, "down"};
        });
        // The three rounds show the same text. Without the clearing, the wait below would end at
        // once on the toast of the round before, and the 404 and 503 cases would prove nothing.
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
    // Four taps but one login: the three that failed left nothing behind that is sent once a
    // connection exists.
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>()).size(), 1u);
}

TEST_F(LoginTest, LoginButtonLeadsThroughKeyConnectionAndLoginToTheMainScreen) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 4242, true)));
    BootToLoginWindow();
    EXPECT_EQ(UpdateScene::loginFlag, 1);
    EXPECT_EQ(gm().ServerAddress, server.WsUrl());  // the release entry
    // No cookie is stored here, so the client waits for the button; the stored-cookie test expects
    // the opposite value.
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
    // ElementsAre compares the order as well as the names, so moving a form field fails here just
    // as leaving one out does.
    EXPECT_THAT(names,
                ElementsAre("system", "isOpen", "country", "version", "packName", "lang", "imei"));
    EXPECT_EQ(key.Field("isOpen"), "1");
    EXPECT_EQ(key.Field("imei"), "device-1");

    auto logins = ClientFrames(IdOf<LOGIN_CS_PROTO>());
    ASSERT_EQ(logins.size(), 1u);
    auto login = logins[0].As<LOGIN_CS_PROTO>();
    ASSERT_FALSE(Identity().empty());
    EXPECT_EQ(login.openid(), Identity());
    EXPECT_TRUE(login.HasSid());
    EXPECT_EQ(login.sid(), "VAXO_RIDLE");
    EXPECT_EQ(login.platform(), "test");
    // Presence is checked apart from the value: a login by token carries an explicit cookie of 0
    // together with the sid, while a login by cookie carries no sid at all.
    EXPECT_TRUE(login.HasCookie());
    EXPECT_EQ(login.cookie(), 0);
    EXPECT_EQ(gm().openid, Identity());

    EXPECT_TRUE(StatEvent("Login_Enter"));
    // The log holds the key derived from the identity; the identity itself must stay out of it, as
    // a later test checks.
    EXPECT_TRUE(log.Contains("SetProfile: " + StatSDK::ProfileKey(Identity())));
    // The cookie of the server's answer is kept for the next start, where it allows a login
    // without the button.
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), 4242);
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("openid"), Identity());
    // Every package of the main scene loads; the main scene is set up behind the map
    // transition and the main window opens.
    ASSERT_TRUE(RunUntil([&] { return gm().MainState() && gm().transitionUnLock; }));
    EXPECT_FALSE(log.Contains("is not available"));
    EXPECT_NE(PanelManager::Instance().GetFUI("MainUI"), nullptr);
    EXPECT_EQ(LoginWindow(), nullptr);

    std::vector<std::string> steps;
    ASSERT_TRUE(Settle([&] {
        // The predicate can run many times over the same growing list. Without the clearing, two
        // polls that each see two requests would add up to four steps and end the wait early.
        steps.clear();
        for (const auto& request : Requests("/api/jump_active")) {
            // A request without the field becomes "?", so it still counts towards the four and
            // then fails the comparison with a readable value.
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
    // window opens at once): the account is the installation's own all the same.
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(15, 0, true)));
    // Boots directly because the helper would store the invite code "abc", and this case needs a
    // start without one.
    Boot([](platform::settings::StoredSettings& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_EQ(LoginWindow()->accounts->openIdText->text(), "") << "the secret is not shown";
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()).empty(); }));
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>().openid(), Identity());
    // The plug-in's code, when it comes, changes nothing of the account.
    ASSERT_TRUE(RunUntil(
        [] { return !platform::settings::StoredSettings::Instance().GetString("inviteCode").empty(); },
        0.1));
    // The code that arrives is the device identifier, a public value. Had the account been taken
    // from it, the stored openid checked next would have changed too.
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("inviteCode"), "device-1");
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetString("openid"), Identity());
}

TEST_F(LoginTest, TheLoginIdentityGoesIntoTheLoginAndNowhereElse) {
    // A script of its own, so that creating the player also completes the login and the client
    // goes on to the main scene, where more messages and analytics could carry the identity.
    server.SetScript(WsScript().ThenAnswer([](std::span<const std::uint8_t> bytes) {
        std::vector<ByteString> out;
        ClientFrame frame = DecodeClient(bytes);
        if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
            out.push_back(LoginReply(15, 0));  // a new account: the player is created
        } else if (frame.id == IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()) {
            out.push_back(LoginComplete());
        } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
            out.push_back(HeartbeatReply());
        }
        return out;
    }));
    Boot([](platform::settings::StoredSettings& settings) { settings.SetInt("loginFlag", 1); });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return StatEvent("BeginLoadUI"); }));
    ASSERT_TRUE(RunUntil([&] { return gm().MainState(); }));
    // At 60 frames a second, the rate the time-out test counts with, this is two seconds.
    Frames(120);  // heartbeats and the analytics of the main scene

    const std::string identity = Identity();
    ASSERT_TRUE(identity.starts_with("KQZ")) << identity;
    // The device identifier is sent openly in requests, so an identity that contained it could be
    // worked out from public data.
    EXPECT_EQ(identity.find("device-1"), std::string::npos);
    // The mask keeps the group and other bits, octal 077. A mode of 0600 leaves nothing and
    // passes; 0644 would leave 044 and fail.
    EXPECT_EQ(std::filesystem::status(dir / "login-id").permissions() &
                  (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
              std::filesystem::perms::none);
    // Sent as the account of the login and of the player it creates...
    EXPECT_EQ(ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>().openid(), identity);
    auto create =
        ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>())[0].As<LOGIN_CS_CREATEPLAYER_PROTO>();
    EXPECT_EQ(create.openid(), identity);
    // ...while the name others see and the device identifier stay public ones.
    EXPECT_EQ(create.name(), "KQZdevice-1");
    EXPECT_EQ(create.imei(), "device-1");
    EXPECT_EQ(Requests("/api/jump_server")[0].Field("imei"), "device-1");
    // Nowhere else: no other message, web request, log line or analytics record holds it.
    const std::vector<std::uint8_t> needle(identity.begin(), identity.end());
    for (const ClientFrame& frame : ClientFrames()) {
        // These two messages are the ones meant to carry the identity, and their openid has been
        // compared above.
        if (frame.id == IdOf<LOGIN_CS_PROTO>() || frame.id == IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()) {
            continue;
        }
        // std::search returns the end of the body when the bytes do not occur, so equality with
        // the end means not found.
        EXPECT_EQ(std::search(frame.body.begin(), frame.body.end(), needle.begin(), needle.end()),
                  frame.body.end())
            << "message " << frame.id;
    }
    for (const auto& request : server.Requests()) {
        std::string all = request.target + "\n" + request.body;
        for (const auto& [name, value] : request.headers) {
            all += "\n" + name + ": " + value;
        }
        EXPECT_EQ(all.find(identity), std::string::npos) << all;
    }
    // With no lines captured, the loop below would pass without having checked anything.
    ASSERT_FALSE(log.Lines().empty());
    for (const auto& line : log.Lines()) {
        EXPECT_EQ(line.text.find(identity), std::string::npos) << line.text;
    }
    std::ifstream in(dir / "analytics.jsonl");
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string analytics((std::istreambuf_iterator<char>(in)),
                                std::istreambuf_iterator<char>());
    // Finding the derived key shows that the file was written and read, so the absence of the
    // identity checked next is not just that of an empty string.
    EXPECT_NE(analytics.find(StatSDK::ProfileKey(identity)), std::string::npos);
    EXPECT_EQ(analytics.find(identity), std::string::npos);
    EXPECT_EQ(LoginWindow(), nullptr);
}

// What a data directory from before the login identity logs in with.
struct EarlierAccountCase {
    const char* storedOpenid;  // "" for none
    bool isIdentity;           // the installation's own account, kept as its identity
    const char* shown;         // in the account input
};

// Adds the parameter to the login fixture through WithParamInterface, since the fixture already
// brings its own test base class.
class LoginEarlierAccountTest : public LoginTest,
                                public ::testing::WithParamInterface<EarlierAccountCase> {};

TEST_P(LoginEarlierAccountTest, AnAccountAlreadyUsedStaysTheInstallationsAccount) {
    const EarlierAccountCase c = GetParam();
    if (*c.storedOpenid != '\0') {
        // Written through a temporary settings object before the client boots, so that the account
        // is already in the data directory when the client first looks there.
        platform::settings::StoredSettings(dir / "settings.dat").SetString("openid", c.storedOpenid);
    }
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 5, true)));
    BootToLoginWindow();
    EXPECT_EQ(LoginWindow()->accounts->openIdText->text(), c.shown);
    // Compares two booleans. "KQZdevice-1" becomes the identity, so true is expected; with "acc1"
    // the identity is a different value, and with "" it is a new non-empty one, so both expect
    // false.
    EXPECT_EQ(Identity() == c.storedOpenid, c.isIdentity) << Identity();
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_PROTO>()).empty(); }));
    const std::string sent = ClientFrames(IdOf<LOGIN_CS_PROTO>())[0].As<LOGIN_CS_PROTO>().openid();
    // A stored account is sent as it stands, whether or not it became the identity; the identity
    // stands in when none was stored.
    EXPECT_EQ(sent, *c.storedOpenid != '\0' ? std::string(c.storedOpenid) : Identity());
}

INSTANTIATE_TEST_SUITE_P(
    StoredAccounts, LoginEarlierAccountTest,
    ::testing::Values(EarlierAccountCase{"KQZdevice-1", true, ""},  // the nameless one of before
                      EarlierAccountCase{"acc1", false, "acc1"},    // a typed one stays typed
                      EarlierAccountCase{"", false, ""}));          // none: a new identity

TEST_F(LoginTest, AnInstallationGivenNoDeviceIdLogsInUnderTheIdentifierItKeeps) {
    // Must come before booting, because the identifier file is expected to exist as soon as the
    // boot returns.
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
    EXPECT_EQ(login.openid(), Identity());
    // The generated identifier is sent as the imei, so the identity must not contain it here
    // either.
    EXPECT_EQ(Identity().find(id), std::string::npos);
    EXPECT_EQ(Requests("/api/jump_server")[0].Field("imei"), id);
    const auto create =
        ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>())[0].As<LOGIN_CS_CREATEPLAYER_PROTO>();
    EXPECT_EQ(create.imei(), id);
}

TEST_F(LoginTest, NewAccountCreatesItsPlayer) {
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(15, 0, true)));
    BootToLoginWindow();
    ClickLogin();
    ASSERT_TRUE(Settle([&] { return !ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>()).empty(); }));
    auto create =
        ClientFrames(IdOf<LOGIN_CS_CREATEPLAYER_PROTO>())[0].As<LOGIN_CS_CREATEPLAYER_PROTO>();
    EXPECT_EQ(create.openid(), Identity());
    // The boot helper stored "abc" as the invite code; with no code stored, the test above gets
    // "KQZdevice-1".
    EXPECT_EQ(create.name(), "KQZabc");  // the prefix and the invite code, as before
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
            // The cookie in the request picks the answer: 555 gets error 11, and the second try
            // with 0 gets success and the new cookie 888. A client that kept sending 555 would be
            // refused each time.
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
    // The stored cookie and account are enough to start the login, so this test never taps the
    // button.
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
    // Two key requests and two connections: the fallback goes through the whole path again and
    // does not reuse the first connection.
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
        // Each login gets the same answer and no completion, so the client stays at the login step
        // and the cookie can be checked there.
        if (DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>()) {
            out.push_back(LoginReply(c.errCode, c.replyCookie));
        }
        return out;
    }));
    BootToLoginWindow([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    // The log line is the sign that the answer has been handled; checking the setting earlier
    // could find the old 555 and pass the two cases that keep it.
    ASSERT_TRUE(Settle([&] { return log.Contains("OnLogin, errCode: "); }));
    // For codes 5 and 15 the reply carries 0 but 555 must remain, so a client that copied the
    // cookie from any answer would fail. For 11 the stored cookie has to go, or the next start
    // would send the stale one again.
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
    // Other tests expect this token in the sid, so the changed value must not stay behind.
    UILogin::placeholderToken = "VAXO_RIDLE";
}

TEST_F(LoginTest, NoAnswerWithinTenSecondsClosesTheConnectionAndShowsBox154) {
    server.SetScript(WsScript().ThenAnswer([](auto) { return std::vector<ByteString>{}; }));
    BootToLoginWindow();
    ClickLogin();
    // The client's message has to arrive first, which shows that the connection is up and that the
    // wait for an answer is what gets timed.
    ASSERT_TRUE(Settle([&] { return !server.ClientMessages().empty(); }));
    ASSERT_NE(gm().socket, nullptr);
    // 594 frames at 60 a second are 9.9 s, just short of the limit. The 7 frames further down make
    // 601, about 10.02 s, so the box has to appear between the two checks.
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
    // The stored cookie starts the login by itself, and the waiting curtain appears without a tap.
    BootToLoginWindow([](auto& settings) {
        settings.SetInt("cookie", 555);
        settings.SetString("openid", "acc1");
    });
    ASSERT_TRUE(Settle([&] { return PanelManager::Instance().GetFUI("Passing") != nullptr; }));
    EXPECT_FALSE(platform::uikit::UIRoot::Instance()->touchable());
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), "Login timed out. Please try again.");
    // The curtain has to be gone and the root touchable again along with the box; otherwise the
    // player would face a message that cannot be confirmed.
    EXPECT_EQ(PanelManager::Instance().GetFUI("Passing"), nullptr);
    EXPECT_TRUE(platform::uikit::UIRoot::Instance()->touchable());
    EXPECT_TRUE(gm().IsOpen());
    // A real click on the confirm button, which then closes the box, shows that input reaches it
    // and not just that the flags are set.
    EXPECT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    EXPECT_EQ(Box(), nullptr);
}

}  // namespace
}  // namespace diceboard::e2e
