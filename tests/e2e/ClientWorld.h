/*
 * Runs the whole client in-process against a local test server, and gives tests the means to
 * script that server and read back what the client did. SetUp resets the client's process-wide
 * state and installs the web routes; a test then sets the server's script, calls Boot, and drives
 * the client with Frames, RunUntil or Settle. Route handlers take their replies from fields that
 * the test may change meanwhile, so both sides lock the same mutex. Results are read from the
 * received messages and requests, the captured log and the open windows.
 */
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "common/TestWorld.h"
#include "game/GameManager.h"
#include "messages/BUILD.h"
#include "messages/FRAME.h"
#include "messages/KORVAN.h"
#include "messages/LOGIN.h"
#include "messages/MsgHeader.h"
#include "messages/PLAYERINFO.h"
#include "messages/Protocols.h"
#include "net/Frame.h"
#include "net/WebSocket.h"
#include "platform/app/Application.h"
#include "platform/app/ManualClock.h"
#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/StatSDK.h"
#include "sdk/UpdateScene.h"
#include "sdk/VostrelSDK.h"
#include "shell/EventManager.h"
#include "shell/ServerIndex.h"
#include "sproto/Pack.h"
#include "support/StartMessages.h"
#include "support/TestServer.h"
#include "ui/FUI.h"
#include "ui/PanelManager.h"
#include "ui/UIPackageManager.h"
#include "windows/common/UIBox.h"
#include "windows/common/UITips.h"
#include "windows/login/UILogin.h"

namespace diceboard::e2e {

using diceboard::testing::ByteString;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;

// One client message as the server sees it: its protocol id and its body.
struct ClientFrame {
    std::int64_t id = 0;
    sproto::Bytes body;

    // Parses the body as T without looking at the id, so the caller has to compare id with IdOf
    // first.
    template <class T>
    T As() const {
        return T(std::span<const std::uint8_t>(body));
    }
};

// Unpacks the whole message before reading the header, because the packing covers header and body
// together. What follows the decodeSize() bytes of the header is the body, which may be empty.
inline ClientFrame DecodeClient(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    MsgHeader header{std::span<const std::uint8_t>(plain)};
    ClientFrame frame;
    frame.id = header.msgId();
    frame.body.assign(plain.begin() + static_cast<std::ptrdiff_t>(header.decodeSize()),
                      plain.end());
    return frame;
}

// Looks the id up from a default-constructed message, so that tests name a message type instead of
// a number.
template <class T>
std::int64_t IdOf() {
    return Protocols::Instance().GetProtoId(T{});
}

// An errCode of 0 means success; LoginAnswerer sends LoginComplete() after this reply only in that
// case.
inline ByteString LoginReply(int errCode, int cookie) {
    LOGIN_SC_PROTO reply;
    reply.set_errCode(errCode);
    reply.set_cookie(cookie);
    return PackSproto(reply);
}

inline ByteString LoginComplete() {
    LOGIN_SC_COMPLETE_PROTO complete;
    complete.set_player_id(7);
    return PackSproto(complete);
}

inline ByteString HeartbeatReply() {
    FRAME_SC_HEART_BEAT_PROTO reply;
    reply.set_tick(1);
    return PackSproto(reply);
}

using diceboard::testing::StartMessages;

// The client booted as the executable boots it, against a test server that is both
// the web host and the game server. Frames run on a manual clock; waits for the network
// run frames of zero length so that no game time passes while bytes travel.
class ClientWorld : public ::testing::Test {
  protected:
    // The default step of Frames and RunUntil, in seconds: 60 frames make one second of unscaled
    // time.
    static constexpr double kFrame = 1.0 / 60;

    // Singletons and static fields outlive a single test, so they are cleared here as well as in
    // TearDown, before Boot builds the client on top of them.
    void SetUp() override {
        // Comes first because the clock setup and the analytics file path below both use this
        // directory.
        dir = ::diceboard::testing::FreshTestDir("e2e");
        ::diceboard::testing::UseManualClock(clock, dir);
        platform::scene::SceneManager::Instance().DestroyAll();
        StatSDK::_instance.reset();
        StatSDK::SetSettings(
            {"0123456789ABCDEF0123456789ABCDEF", "com.bramil.diceboard", dir / "analytics.jsonl"});
        VostrelSDK::DestroyForTests();
        platform::uikit::UIRuntime::Reset();
        UIPackageManager::Instance().packages.clear();
        FUI::children.clear();
        platform::scene::Screen::SetResolution(720, 1280);
        EventManager::Instance().Dispose();
        UpdateScene::ServerInfo.reset();
        UpdateScene::loginFlag = 0;
        UpdateScene::newPackageVersion.clear();
        UpdateScene::newPackageUrl.clear();
        ServerIndex::Release.clear();
        ServerIndex::Preview.clear();
        // Tests compare the texts shown to the player with English strings, so the language is
        // pinned.
        GameManager::LangCode = LangEnum::EN;

        // The handler copies the reply when a request comes in, not when the route is set, so a
        // later SetConfig changes what the next request gets.
        server.Route("GET", "/jump_version.json", [this](const TestHttpRequest&) {
            std::lock_guard lock(mutex_);
            return configReply;
        });
        server.Route("POST", "/api/jump_server", [this](const TestHttpRequest&) {
            std::lock_guard lock(mutex_);
            return TestHttpReply{200, serverKey};
        });
        // Needs no lock, as its reply is constant and touches no field of the fixture.
        server.Route("POST", "/api/jump_active", [](const TestHttpRequest&) {
            return TestHttpReply{200, "{}"};
        });
        SetConfig(DefaultConfig());
    }

    void TearDown() override {
        // The log is printed only for a failed test, and before the cleanup below can add lines of
        // its own.
        if (HasFailure()) {
            for (const auto& line : log.Lines()) {
                std::printf("  log: %s\n", line.text.c_str());
            }
        }
        PanelManager::Instance().Dispose();
        EventManager::Instance().Dispose();
        platform::scene::SceneManager::Instance().DestroyAll();
        StatSDK::_instance.reset();
        VostrelSDK::DestroyForTests();
        FUI::children.clear();
        platform::uikit::UIRuntime::Reset();
        // The application is a process-wide singleton, so a hook left in place would still be set
        // for the next test.
        platform::app::Application::Instance().SetUiTickHook(nullptr);
        // Comes after the analytics SDK has been reset, since the path of its event file lies in
        // this directory.
        std::filesystem::remove_all(dir);
    }

    // Both entries lead to the same test server, so either choice connects. is_check appears once
    // as a number and once as a string, so both forms pass through the client's reading of the
    // config. The default serverKey names the first entry.
    std::string DefaultConfig() const {
        return R"({"servers": {"dice_1": {"host": ")" + server.WsUrl() +
               R"(", "is_check": 0, "is_gm": "1"},
                   "dice_Review": {"host": ")" +
               server.WsUrl() +
               R"(", "is_check": "1"}},
                   "release": "dice_1", "review": "dice_Review"})";
    }

    // May be called while the server is running: the lock keeps a handler from copying a
    // half-written reply.
    void SetConfig(std::string json, int status = 200) {
        std::lock_guard lock(mutex_);
        configReply = TestHttpReply{status, std::move(json), "application/json"};
    }
    // For replies that SetConfig cannot express, such as one with another content type.
    void SetConfigReply(TestHttpReply reply) {
        std::lock_guard lock(mutex_);
        configReply = std::move(reply);
    }
    void SetServerKey(std::string key) {
        std::lock_guard lock(mutex_);
        serverKey = std::move(key);
    }

    // The device identifier Boot is given; empty for none.
    std::string deviceId = "device-1";

    // Boots the client; `prepare` writes stored settings before the first frame.
    void Boot(const std::function<void(platform::settings::StoredSettings&)>& prepare = {},
              std::string sdkSwitch = "on") {
        app::BootOptions options;
        options.webHost = server.HttpUrl("/");
        options.dataDir = dir;
        options.assetRoot = DICEBOARD_ASSET_ROOT;
        options.deviceId = deviceId;
        options.deviceModel = "model-x";
        options.sdkSwitch = std::move(sdkSwitch);
        options.bundleKeySuffix = "suffix-of-test";
        // A failed ASSERT returns from this method only. A caller that must not go on wraps the
        // call in ASSERT_NO_FATAL_FAILURE or checks HasFatalFailure.
        ASSERT_TRUE(app::Boot(options));
        if (prepare) {
            prepare(platform::settings::StoredSettings::Instance());
        }
    }

    void Frames(int n, double seconds = kFrame) {
        platform::app::StepFrames(platform::app::Application::Instance(), *clock, n, seconds);
    }
    // Frames of `seconds` until `done` holds; false after a wall-time safety limit.
    bool RunUntil(const std::function<bool()>& done, double seconds = kFrame) {
        // The limit is taken from the real clock, because the manual clock stands still when the
        // frames have zero length and would never reach it. The condition is tested before the
        // first frame, so one that already holds runs no frame at all.
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            Frames(1, seconds);
            // Gives the server's threads a chance to run between two frames.
            std::this_thread::yield();
        }
        return true;
    }
    // Waits for the network without letting game time pass.
    bool Settle(const std::function<bool()>& done) { return RunUntil(done, 0.0); }

    // Null while the window is not open, so tests poll it with RunUntil before they use its
    // buttons.
    static std::shared_ptr<UILogin> LoginWindow() {
        return std::dynamic_pointer_cast<UILogin>(PanelManager::Instance().GetFUI("LoginUI"));
    }
    static std::shared_ptr<UIBox> Box() {
        return std::dynamic_pointer_cast<UIBox>(PanelManager::Instance().GetFUI("Box"));
    }
    // Gives an empty string when there is no box, so comparing with "" also passes without one. A
    // test that needs the box itself to be there or not checks Box().
    static std::string BoxText() {
        auto box = Box();
        return box ? box->box->descText->text() : "";
    }
    // Reads the first toast slot only. Its text is not tied to the toast still being visible, so a
    // test calls ClearToast first when it wants to see whether a new one comes.
    static std::string ToastText() {
        auto tips = UITips::Instance();
        return tips && !tips->styleList.empty() ? tips->styleList[0]->descText->text() : "";
    }
    static void ClearToast() {
        auto tips = UITips::Instance();
        if (tips && !tips->styleList.empty()) {
            tips->styleList[0]->descText->set_text("");
        }
    }
    // An analytics event of that name has been sent.
    bool StatEvent(const std::string& name) const { return StatCount(name) > 0; }
    // Counts log lines that start with the tag, contain the event marker and end with a space and
    // the name. The space makes the match cover the whole last word: "Enter" does not count a line
    // ending in "Login_Enter".
    int StatCount(const std::string& name) const {
        int count = 0;
        for (const auto& line : log.Lines()) {
            if (line.text.starts_with("[Stat]") && line.text.find("Event:") != std::string::npos &&
                line.text.ends_with(" " + name)) {
                ++count;
            }
        }
        return count;
    }
    static GameManager& gm() { return GameManager::Instance(); }

    // The client messages received so far, decoded.
    std::vector<ClientFrame> ClientFrames() const {
        std::vector<ClientFrame> out;
        for (const auto& bytes : server.ClientMessages()) {
            out.push_back(DecodeClient(bytes));
        }
        return out;
    }
    // Decodes every message again on each call and keeps the order of arrival. Since traffic goes
    // on in the background, a count may grow between two calls.
    std::vector<ClientFrame> ClientFrames(std::int64_t id) const {
        std::vector<ClientFrame> out;
        for (auto& frame : ClientFrames()) {
            if (frame.id == id) {
                out.push_back(frame);
            }
        }
        return out;
    }
    // Compares the whole path, not a prefix.
    std::vector<TestHttpRequest> Requests(std::string_view path) const {
        std::vector<TestHttpRequest> out;
        for (auto& request : server.Requests()) {
            if (request.path == path) {
                out.push_back(request);
            }
        }
        return out;
    }

    // A login the server accepts and completes, then ends with a clean close once the
    // first heartbeat is in; the login window is gone, as once the main scene is on its
    // way. The close comes with the frames the test runs next.
    void LogInToAServerThatClosesAfterABeat() {
        // The script is set before Boot, so it is in place when the client connects. The close
        // waits for a heartbeat, which needs game time, so it cannot come before the test runs
        // frames again.
        server.SetScript(
            WsScript()
                .Expect("the login",
                        [](auto bytes) { return DecodeClient(bytes).id == IdOf<LOGIN_CS_PROTO>(); })
                .Send(LoginReply(0, 1))
                .Send(LoginComplete())
                .Expect("a heartbeat",
                        [](auto bytes) {
                            return DecodeClient(bytes).id == IdOf<FRAME_CS_HEART_BEAT_PROTO>();
                        })
                .Close(1000, "bye"));
        Boot([](platform::settings::StoredSettings& settings) {
            settings.SetInt("loginFlag", 1);
            settings.SetString("inviteCode", "abc");
        });
        ASSERT_TRUE(RunUntil([] { return LoginWindow() != nullptr; }));
        ASSERT_TRUE(platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self));
        // Waits with frames of zero length, so the login completes without the heartbeat timer
        // moving on.
        ASSERT_TRUE(Settle([&] { return StatEvent("Login_Enter"); }));
        // A connection lost while the login window is open shows no lost-connection box, so the
        // window has to go before the server closes.
        PanelManager::Instance().Remove(std::string("LoginUI"));
    }

    // Answers every login request: error `errCode` and `cookie`, then, on success,
    // the login completion; every heartbeat is answered when `answerBeats`.
    static WsScript::Answerer LoginAnswerer(int errCode, int cookie, bool answerBeats) {
        // Captures by value, since the server calls this on its own thread after LoginAnswerer has
        // returned.
        return [=](std::span<const std::uint8_t> bytes) {
            // An empty list means no answer. That is the case for messages other than login and
            // heartbeat, and for heartbeats when answerBeats is false, which lets the client's
            // miss counter grow.
            std::vector<ByteString> out;
            ClientFrame frame = DecodeClient(bytes);
            if (frame.id == IdOf<LOGIN_CS_PROTO>()) {
                // The reply has to precede the completion, and on an error it stands alone.
                out.push_back(LoginReply(errCode, cookie));
                if (errCode == 0) {
                    out.push_back(LoginComplete());
                }
            } else if (frame.id == IdOf<FRAME_CS_HEART_BEAT_PROTO>() && answerBeats) {
                out.push_back(HeartbeatReply());
            }
            return out;
        };
    }

  private:
    // Declared before the server, so they outlive its threads, which read them.
    std::mutex mutex_;
    // This and serverKey are written by the test and read by the route handlers, on both sides
    // under mutex_.
    TestHttpReply configReply;
    // Sent as the entire body of the /api/jump_server reply, and expected to name an entry under
    // "servers" in the config.
    std::string serverKey = "dice_1";

  public:
    std::shared_ptr<platform::app::ManualClock> clock =
        std::make_shared<platform::app::ManualClock>();
    std::filesystem::path dir;
    TestServer server;
    platform::LogCapture log;
};

}  // namespace diceboard::e2e
