// The connection after login: the heartbeat's miss counter, its warning and the lost
// connection with its box and restart; errors and a clean close by the server.
#include <gmock/gmock.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>

#include "ClientWorld.h"
#include "common/Hex.h"
#include "game/CommonHelper.h"

namespace diceboard::e2e {
namespace {

constexpr const char* kWeakNetwork = "Weak network. Trying to reach the server...";
constexpr const char* kLost = "Connection lost. Please log in again.";

using diceboard::testing::FromHex;

class ConnectionTest : public ClientWorld {
  protected:
    // Logs in by the button and waits for the completion. The login window, which the
    // main scene closes, is closed here at once unless the test wants it; the main scene
    // goes on loading behind.
    void LogIn(WsScript script, bool closeLoginWindow = true) {
        server.SetScript(std::move(script));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        ASSERT_TRUE(Settle([&] { return StatEvent("Login_Enter"); }));
        if (closeLoginWindow) {
            PanelManager::Instance().Remove(std::string("LoginUI"));
        }
        ASSERT_NE(gm().socket, nullptr);
        ASSERT_EQ(gm().socket->state(), WebSocket::Open);
        ClearToast();
    }
    // The same, up to the main screen: a loss from then on is told at once.
    void LogInToTheMainScreen(WsScript script) {
        LogIn(std::move(script));
        ASSERT_TRUE(RunUntil([] { return GameManager::Instance().transitionUnLock; }));
        ASSERT_NE(gm().socket, nullptr);
        ClearToast();
    }
    // Frames until the next heartbeat has gone out (1 s of game time = 2/3 s real).
    void NextBeat() {
        int before = gm()._heartbeatSlowTimer;
        ASSERT_TRUE(RunUntil([&] { return gm()._heartbeatSlowTimer != before || !gm().socket; }));
    }
    int BeatsAtServer() const {
        return static_cast<int>(ClientFrames(IdOf<FRAME_CS_HEART_BEAT_PROTO>()).size());
    }
};

TEST_F(ConnectionTest, AnsweredBeatsKeepTheCounterAtMostOne) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    for (int i = 0; i < 15; ++i) {
        Frames(40);  // 40 frames of 1/60 s at time scale 1.5: one beat
        ASSERT_TRUE(Settle([&] { return gm()._heartbeatSlowTimer == 0; }));
    }
    EXPECT_GE(BeatsAtServer(), 14);
    EXPECT_EQ(ToastText(), "");
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(ConnectionTest, TenthMissWarnsOnceAndTheThirtyFirstLosesTheConnection) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, false)));
    // One beat every 2/3 s of real time: the game time runs 1.5 times faster.
    double start = platform::app::Application::Instance().unscaledTime();
    NextBeat();
    EXPECT_NEAR(platform::app::Application::Instance().unscaledTime() - start, 2.0 / 3, 0.05);
    for (int beat = 2; beat <= 9; ++beat) {
        NextBeat();
    }
    EXPECT_EQ(gm()._heartbeatSlowTimer, 9);
    EXPECT_EQ(ToastText(), "");
    NextBeat();
    EXPECT_EQ(ToastText(), kWeakNetwork);
    ClearToast();
    for (int beat = 11; beat <= 30; ++beat) {
        NextBeat();
    }
    EXPECT_EQ(ToastText(), "") << "the warning comes once";
    EXPECT_NE(gm().socket, nullptr);
    EXPECT_EQ(Box(), nullptr);
    ASSERT_TRUE(Settle([&] { return BeatsAtServer() == 30; }));

    gm().set_IsOpen(false);
    NextBeat();
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_EQ(BoxText(), kLost);
    EXPECT_TRUE(gm().isNetBox);
    EXPECT_TRUE(gm().IsOpen()) << "the box can be confirmed";
    EXPECT_TRUE(log.Contains("[socket] close socket !!!"));
    ASSERT_TRUE(Settle([&] { return server.EndedConnections() == 1; }));

    // Confirm: after 0.1 s the game restarts into the login scene.
    auto loginScene = platform::scene::SceneManager::Instance().GetActiveScene();
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    EXPECT_FALSE(gm().isExited);
    Frames(5);  // 0.083 s
    EXPECT_EQ(platform::scene::SceneManager::Instance().GetActiveScene(), loginScene);
    ASSERT_TRUE(RunUntil(
        [&] { return platform::scene::SceneManager::Instance().GetActiveScene() != loginScene; }));
    EXPECT_EQ(platform::scene::SceneManager::Instance().GetActiveScene()->name(), "Login");
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_FALSE(gm().isNetBox);
    EXPECT_EQ(gm()._heartbeatSlowTimer, 0);
    EXPECT_FALSE(gm().isExited);
}

TEST_F(ConnectionTest, AnAnswerAfterTheTwentiethMissStartsTheCountAgain) {
    // Shared with the server's thread, which may outlive this body.
    auto answerNext = std::make_shared<std::atomic<bool>>(false);
    LogIn(WsScript().ThenAnswer([answerNext](std::span<const std::uint8_t> bytes) {
        auto out = LoginAnswerer(0, 1, false)(bytes);
        if (DecodeClient(bytes).id == IdOf<FRAME_CS_HEART_BEAT_PROTO>() &&
            answerNext->exchange(false)) {
            out.push_back(HeartbeatReply());
        }
        return out;
    }));
    for (int beat = 1; beat <= 20; ++beat) {
        NextBeat();
    }
    ClearToast();
    *answerNext = true;
    NextBeat();
    ASSERT_TRUE(Settle([&] { return gm()._heartbeatSlowTimer == 0; }));
    for (int beat = 1; beat <= 9; ++beat) {
        NextBeat();
    }
    EXPECT_EQ(ToastText(), "");
    NextBeat();
    EXPECT_EQ(ToastText(), kWeakNetwork);
}

TEST_F(ConnectionTest, ACleanCloseByTheServerIsALostConnection) {
    ASSERT_NO_FATAL_FAILURE(LogInToAServerThatClosesAfterABeat());
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), kLost);
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_THAT(server.Failures(), ::testing::IsEmpty());
}

TEST_F(ConnectionTest, ALossOverTheLoginWindowBeforeItsAnswerShowsNoBoxButALaterLossDoes) {
    server.SetScript(
        WsScript()
            .Expect("the login",
                    [](auto bytes) { return DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>(); })
            .Drop());
    Boot([](platform::settings::StoredSettings& settings) {
        settings.SetInt("loginFlag", 1);
        settings.SetString("inviteCode", "abc");
    });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    // The drop comes while the login window waits for its answer: closed, no box; the
    // window's own time-out tells the player.
    ASSERT_TRUE(Settle([&] { return server.EndedConnections() == 1 && gm().socket == nullptr; }));
    Frames(3);
    EXPECT_EQ(Box(), nullptr);
    EXPECT_FALSE(gm().isNetBox);

    // A second connection of the same run, lost after the login window has gone.
    PanelManager::Instance().Remove(std::string("LoginUI"));
    gm().ConnectServer("KQZabc", "VAXO_RIDLE", "test", 0);
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), kLost);
    EXPECT_TRUE(gm().isNetBox);
}

TEST_F(ConnectionTest, SendingWithoutAConnectionSendsNothing) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    gm().CloseSocket();
    EXPECT_EQ(gm().socket, nullptr);
    gm().SendData(FRAME_CS_HEART_BEAT_PROTO{});
    gm().CloseSocket();  // a second close does nothing
    Frames(60);
    EXPECT_EQ(log.Count("[socket] close socket !!!"), 1);
    EXPECT_EQ(Box(), nullptr);
}

TEST_F(ConnectionTest, AMessageSentWithoutAConnectionIsLoggedOncePerClass) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    EXPECT_FALSE(log.Contains("no open connection"));
    gm().CloseSocket();
    for (int i = 0; i < 3; ++i) {
        gm().SendData(FRAME_CS_HEART_BEAT_PROTO{});
        gm().SendData(LOGIN_CS_CREATEPLAYER_PROTO{});
    }
    EXPECT_EQ(log.Count("[GameManager] no open connection: FRAME_CS_HEART_BEAT_PROTO not sent"), 1);
    EXPECT_EQ(log.Count("[GameManager] no open connection: LOGIN_CS_CREATEPLAYER_PROTO not sent"),
              1);
    EXPECT_EQ(log.Count("no open connection"), 2);
}

TEST_F(ConnectionTest, AnEmptyServerAddressShowsToast127AndOpensNothing) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    int connections = server.WebSocketConnections();
    auto current = gm().socket;
    gm().ServerAddress.clear();
    gm().ConnectServer("KQZabc", "VAXO_RIDLE", "test", 0);
    EXPECT_EQ(ToastText(), "No server found. Please try again later.");
    EXPECT_EQ(gm().socket, current) << "it stops before touching the connection";
    Frames(10);
    EXPECT_EQ(server.WebSocketConnections(), connections);
}

}  // namespace
}  // namespace diceboard::e2e

namespace diceboard::e2e {
namespace {

TEST_F(ConnectionTest, QuitFromTheGameRestartsWithoutLoggingInByItself) {
    LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 321, true)));
    auto loginScene = platform::scene::SceneManager::Instance().GetActiveScene();
    gm().QuitGame();
    EXPECT_TRUE(gm().isExited);
    Frames(3);
    EXPECT_NE(gm().socket, nullptr) << "the teardown waits 0.1 s";
    ASSERT_TRUE(RunUntil(
        [&] { return platform::scene::SceneManager::Instance().GetActiveScene() != loginScene; }));
    EXPECT_EQ(gm().socket, nullptr);
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_TRUE(gm().isExited);
    int keyRequests = static_cast<int>(Requests("/api/jump_server").size());
    Frames(120);
    EXPECT_EQ(static_cast<int>(Requests("/api/jump_server").size()), keyRequests)
        << "a stored cookie does not log in by itself after the player quit";
    EXPECT_EQ(platform::settings::StoredSettings::Instance().GetInt("cookie"), 321);
}

}  // namespace
}  // namespace diceboard::e2e

namespace diceboard::e2e {
namespace {

// How the connection's error texts are taken, after the login and over the login window.
struct ErrorCase {
    const char* text;
    bool overLogin;
    const char* toast;
    const char* box;
};

class ConnectionErrorTest : public ConnectionTest,
                            public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ConnectionErrorTest, EveryErrorEndsTheConnection) {
    const ErrorCase c = GetParam();
    if (c.overLogin) {
        LogIn(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)), false);
    } else {
        LogInToTheMainScreen(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    }
    gm().SocketOnError(c.text);
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_EQ(ToastText(), c.toast);
    EXPECT_EQ(BoxText(), c.box);
}

INSTANTIATE_TEST_SUITE_P(
    Errors, ConnectionErrorTest,
    ::testing::Values(ErrorCase{"read: connection closed unexpectedly by the remote server", false,
                                "", kLost},
                      ErrorCase{"Connection Timed Out (nothing received)", false, "", kLost},
                      ErrorCase{"write: broken pipe", false, "", kLost},
                      ErrorCase{"WebSocket error: bad reserved bits", false, "", kLost},
                      ErrorCase{"connect: Connection Timed Out", true, kWeakNetwork, ""},
                      ErrorCase{"WebSocket error: bad reserved bits", true, "", ""}));

// Each way a server can end the connection after the login, over loopback: the
// lost-connection box at once, then the way back to the login.
struct EndingCase {
    const char* name;
    std::function<void(WsScript&)> end;
};

class ConnectionEndingTest : public ConnectionTest,
                             public ::testing::WithParamInterface<EndingCase> {};

TEST_P(ConnectionEndingTest, TheLostConnectionBoxComesAtOnceAndLeadsBackToTheLogin) {
    const EndingCase& c = GetParam();
    auto id = [](auto bytes) { return DecodeClient(bytes).id; };
    WsScript script;
    script.Expect("the login", [&](auto bytes) { return id(bytes) == IdOf<LOGIN_CS_PROTO>(); })
        .Send(LoginReply(0, 1))
        .Send(LoginComplete())
        .Expect("the signal to end",
                [&](auto bytes) { return id(bytes) == IdOf<FRAME_CS_HEART_BEAT_PROTO>(); });
    c.end(script);
    LogIn(script.ThenAnswer(LoginAnswerer(0, 1, true)));
    gm().set_IsOpen(false);  // as during a roll
    auto loginScene = platform::scene::SceneManager::Instance().GetActiveScene();
    gm().HeartBeat();
    // Lost while the main scene loads: the box waits for the main screen, no longer.
    ASSERT_TRUE(RunUntil([] { return GameManager::Instance().transitionUnLock; }));
    const double start = platform::app::Application::Instance().unscaledTime();
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_LT(platform::app::Application::Instance().unscaledTime() - start, 0.5)
        << "not after the heartbeat's misses";
    EXPECT_EQ(BoxText(), kLost);
    EXPECT_EQ(gm().socket, nullptr);
    EXPECT_EQ(gm()._heartbeatSlowTimer, 0);
    // The main scene's curtain may still be lifting over the box; its end gives the
    // input back.
    ASSERT_TRUE(RunUntil([] { return gm().IsOpen(); })) << "the box can be confirmed";
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    ASSERT_TRUE(RunUntil(
        [&] { return platform::scene::SceneManager::Instance().GetActiveScene() != loginScene; }));
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    EXPECT_THAT(server.Failures(), ::testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Endings, ConnectionEndingTest,
    ::testing::Values(
        EndingCase{"ReservedBits", [](WsScript& s) { s.SendRaw(FromHex("c2 01 00")); }},
        EndingCase{"TextNotUtf8", [](WsScript& s) { s.SendRaw(FromHex("81 02 ff fe")); }},
        EndingCase{"OverTheSizeLimit",
                   [](WsScript& s) { s.Send(ByteString(1024 * 1024 + 1, 0x01)); }},
        EndingCase{"PeerClose", [](WsScript& s) { s.Close(1001, "going away"); }},
        EndingCase{"TcpDropped", [](WsScript& s) { s.Drop(); }}),
    [](const auto& info) { return std::string(info.param.name); });

// A login that timed out leaves its warning; the retry's connection takes it back.
TEST_F(ConnectionTest, TheWeakNetworkWarningGoesWhenTheConnectionIsUp) {
    server.SetScript(WsScript().Freeze());
    Boot([](platform::settings::StoredSettings& settings) {
        settings.SetInt("loginFlag", 1);
        settings.SetString("inviteCode", "abc");
    });
    ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    ASSERT_TRUE(RunUntil([] { return Box() != nullptr; }));
    EXPECT_EQ(BoxText(), CommonHelper::GetTips(154));

    // The retry, against a server that answers, comes while the warning of a timed-out
    // attempt is on screen and a second one waits behind it.
    server.SetScript(WsScript().ThenAnswer(LoginAnswerer(0, 1, true)));
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(Box()->box->confirmBtn->self));
    Frames(8 * 60 + 10);  // the login buttons' lock
    auto tips = UITips::Instance();
    auto onScreen = [&] {
        return tips->curAni && tips->curAni->playing() && ToastText() == kWeakNetwork;
    };
    gm().SocketOnError("connect: Connection Timed Out");
    tips->AddTipsData(53);
    ASSERT_TRUE(onScreen());
    ASSERT_EQ(tips->tipsData.size(), 1u);
    ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
    ASSERT_TRUE(Settle([&] { return StatEvent("Login_Enter"); }));
    EXPECT_FALSE(onScreen());
    for (const auto& [style, text] : tips->tipsData) {
        EXPECT_NE(text, kWeakNetwork);
    }
}

}  // namespace
}  // namespace diceboard::e2e

namespace diceboard::e2e {
namespace {

// The server's side of a slow network: each heartbeat answer waits on the server's
// thread until the test lets it go, at the moment the network would deliver it. Answers
// leave in order, as on one stream.
class HeldAnswers {
  public:
    // On the server's thread: the answers, once let go.
    std::vector<ByteString> Hold(std::vector<ByteString> answers) {
        std::unique_lock lock(mutex_);
        ++waiting_;
        cv_.wait(lock, [&] { return released_ > 0 || open_; });
        if (released_ > 0) {
            --released_;
        }
        --waiting_;
        return answers;
    }
    int Waiting() const {
        std::lock_guard lock(mutex_);
        return waiting_;
    }
    void ReleaseOne() {
        std::lock_guard lock(mutex_);
        ++released_;
        cv_.notify_all();
    }
    // Nothing waits any more: for the end of the test.
    void Open() {
        std::lock_guard lock(mutex_);
        open_ = true;
        cv_.notify_all();
    }

  private:
    mutable std::mutex mutex_;
    std::condition_variable cv_;
    int waiting_ = 0;
    int released_ = 0;
    bool open_ = false;
};

// How late the network delivers each heartbeat answer.
struct SlowCase {
    const char* name;
    // The seconds between a beat leaving and its answer arriving, given the arrival of
    // the answer before (the network's own pace).
    std::function<double(double sent, double previousArrival, double bytes)> arrival;
    bool lost;  // ends on the lost-connection path
};

class SlowServerTest : public ConnectionTest, public ::testing::WithParamInterface<SlowCase> {
  protected:
    void TearDown() override {
        held->Open();
        ConnectionTest::TearDown();
    }
    std::shared_ptr<HeldAnswers> held = std::make_shared<HeldAnswers>();
};

TEST_P(SlowServerTest, AnswersPastTheirTimeOutCountAsUnanswered) {
    const SlowCase& c = GetParam();
    auto slow = std::make_shared<std::atomic<bool>>(false);
    LogInToTheMainScreen(
        WsScript().ThenAnswer([slow, held = held](std::span<const std::uint8_t> bytes) {
            auto out = LoginAnswerer(0, 1, true)(bytes);
            if (*slow && DecodeClient(bytes).id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
                return held->Hold(std::move(out));
            }
            return out;
        }));
    ASSERT_TRUE(Settle([&] { return gm()._heartbeatSlowTimer == 0; }));
    *slow = true;
    // A heartbeat answer as framed on the wire: two bytes of frame header, then the body.
    const double bytes = static_cast<double>(HeartbeatReply().size() + 2);
    auto& app = platform::app::Application::Instance();
    const double start = app.unscaledTime();
    std::deque<double> due;  // the arrival of each answer still on its way
    double previous = start;
    bool warned = false;
    while (gm().socket != nullptr && app.unscaledTime() - start < 60) {
        const int before = gm()._heartbeatSlowTimer;
        Frames(1);
        if (gm()._heartbeatSlowTimer == before + 1) {  // a beat went out in this frame
            previous = c.arrival(app.unscaledTime(), previous, bytes);
            due.push_back(previous);
        }
        warned = warned || ToastText() == kWeakNetwork;
        while (gm().socket != nullptr && !due.empty() && due.front() <= app.unscaledTime()) {
            due.pop_front();
            // The server has taken up the beat once the answer before has gone.
            ASSERT_TRUE(Settle([&] { return held->Waiting() == 1; }));
            held->ReleaseOne();
            ASSERT_TRUE(Settle([&] { return gm()._heartbeatSlowTimer == 0; }));
        }
    }
    const double lasted = app.unscaledTime() - start;
    if (!c.lost) {
        EXPECT_NE(gm().socket, nullptr) << "a slow network that keeps pace is not lost";
        EXPECT_EQ(Box(), nullptr);
        EXPECT_FALSE(warned);
        return;
    }
    EXPECT_TRUE(warned);
    ASSERT_EQ(gm().socket, nullptr) << "still connected after " << lasted << " s";
    EXPECT_EQ(BoxText(), kLost);
    // As a silent server's: 31 beats of 2/3 s, and the answers that came did not help.
    EXPECT_GT(lasted, 20);
    EXPECT_LT(lasted, 25);
}

INSTANTIATE_TEST_SUITE_P(
    Networks, SlowServerTest,
    ::testing::Values(SlowCase{"EveryAnswerASecondLate",
                               [](double sent, double, double) { return sent + 1; }, false},
                      SlowCase{"EveryByteASecondLate",
                               [](double sent, double previous, double bytes) {
                                   return std::max(sent, previous) + bytes;
                               },
                               true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace diceboard::e2e
