/*
 * Drives the real client through login to the main screen inside one process, with a loopback
 * server playing both the web host and the game server. The constructor prepares the clock, a
 * scratch directory and the server's scripted answers; Reach() must then succeed before turns are
 * played. Game time moves only through Frames(), while the network threads run in real time, so
 * waits go through RunUntil(), which steps frames until a condition holds. Turns bypass the
 * network: RollAnswer() builds the server's frames and PlayTurn() hands them straight to the
 * client's socket.
 */
#include "MainScreen.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "app/Boot.h"
#include "game/board/KorvanData.h"
#include "game/board/KorvanManager.h"
#include "game/board/MapManager.h"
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
#include "platform/core/Log.h"
#include "platform/scene/Screen.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UIRuntime.h"
#include "support/StartMessages.h"
#include "sdk/StatSDK.h"
#include "game/GameManager.h"
#include "sproto/Pack.h"
#include "ui/PanelManager.h"
#include "windows/login/UILogin.h"

namespace diceboard::bench {
namespace {

using diceboard::testing::ByteString;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::WsScript;

template <class T>
std::int64_t IdOf() {
    // The id is looked up from a default-built message, so T needs no field set.
    return Protocols::Instance().GetProtoId(T{});
}

// Unpacks the whole frame but reads only its header. The header is given a span into `plain`, so
// the id is taken before that buffer goes.
std::int64_t IdOfFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    return MsgHeader{std::span<const std::uint8_t>(plain)}.msgId();
}

// What the game server sends when a login completes, as the dev server sends it: the
// completion, the player, the balances, the board on map 1 with the pawn on cell 5, the
// dice stock and the building.
std::vector<ByteString> LoginAnswer() {
    std::vector<ByteString> out;
    LOGIN_SC_PROTO reply;
    reply.set_errCode(0);
    reply.set_cookie(4242);
    out.push_back(PackSproto(reply));
    for (auto& message : testing::StartMessages("bench")) {
        out.push_back(std::move(message));
    }
    return out;
}

// Null when the window is not open or is of another type. Callers look it up afresh, since it can
// close between frames.
std::shared_ptr<UILogin> LoginWindow() {
    return std::dynamic_pointer_cast<UILogin>(PanelManager::Instance().GetFUI("LoginUI"));
}

}  // namespace

MainScreen::MainScreen()
    : clock_(std::make_shared<platform::app::ManualClock>()),
      server_(std::make_unique<diceboard::testing::TestServer>()) {
    // The client's log stays out of the benchmark's output; the last error is kept for
    // the report of a boot that stops short.
    platform::Log::SetSink([this](platform::LogLevel level, std::string_view text) {
        // Read for each log line, so the variable takes effect without a restart of the sink.
        if (std::getenv("DICEBOARD_BENCH_LOG") != nullptr) {
            std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        }
        if (level == platform::LogLevel::Error) {
            std::lock_guard lock(logMutex_);
            lastError_ = std::string(text);
        }
    });
    // The process id keeps a benchmark and the child program it spawns out of each other's
    // directories; remove_all clears what an earlier process with the same id may have left.
    dir_ = std::filesystem::temp_directory_path() /
           ("diceboard-bench-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    auto& app = platform::app::Application::Instance();
    app.SetClock(clock_);
    app.set_timeScale(1.0);
    app.set_persistentDataPath(dir_);
    platform::scene::Screen::SetResolution(720, 1280);
    StatSDK::SetSettings(
        {"0123456789ABCDEF0123456789ABCDEF", "com.bramil.diceboard", dir_ / "analytics.jsonl"});

    // The server's address is known only once it exists, so the configuration is put together
    // here. The release and review entries name the same host, so either choice leads to this
    // server.
    const std::string ws = server_->WsUrl();
    const std::string config = R"({"servers": {"dice_1": {"host": ")" + ws +
                               R"(", "is_check": 0, "is_gm": "1"}, "dice_Review": {"host": ")" +
                               ws + R"(", "is_check": "1"}}, "release": "dice_1",
                                    "review": "dice_Review"})";
    server_->Route("GET", "/jump_version.json", [config](const TestHttpRequest&) {
        return TestHttpReply{200, config, "application/json"};
    });
    server_->Route("POST", "/api/jump_server",
                  [](const TestHttpRequest&) { return TestHttpReply{200, "dice_1"}; });
    server_->Route("POST", "/api/jump_active",
                  [](const TestHttpRequest&) { return TestHttpReply{200, "{}"}; });
    // A login gets the whole start-up batch and a heartbeat gets one tick; for other messages
    // `out` stays empty, so nothing is sent back.
    server_->SetScript(WsScript().ThenAnswer([](std::span<const std::uint8_t> bytes) {
        std::vector<ByteString> out;
        const auto id = IdOfFrame(bytes);
        if (id == IdOf<LOGIN_CS_PROTO>()) {
            out = LoginAnswer();
        } else if (id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
            FRAME_SC_HEART_BEAT_PROTO beat;
            beat.set_tick(1);
            out.push_back(PackSproto(beat));
        }
        return out;
    }));
}

// The log sink captures `this`, so it has to be removed before the mutex and string it writes to
// are destroyed. The server goes first, also when StopServer() has already released it, and the
// error_code overload keeps a failed clean-up from throwing out of the destructor.
MainScreen::~MainScreen() {
    server_.reset();
    platform::Log::SetSink(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

// Adds the socket, server and log state to `where` and stores it as the error. It returns false in
// every case, so that callers can write `return Fail(...)`. A socket state of -1 means there is no
// socket. It reads server_, so the server must not have been stopped.
bool MainScreen::Fail(std::string where) {
    auto& gm = GameManager::Instance();
    where += "; socket state " + std::to_string(gm.socket ? static_cast<int>(gm.socket->state()) : -1);
    where += "; connections " + std::to_string(server_->WebSocketConnections()) + ", messages " +
             std::to_string(server_->ClientMessages().size());
    for (const auto& failure : server_->Failures()) {
        where += "; server: " + failure;
    }
    std::lock_guard lock(logMutex_);
    error_ = lastError_.empty() ? std::move(where) : std::move(where) + " (" + lastError_ + ")";
    return false;
}

// Goes through boot, login window, tap, login answer and main screen in that order; the first
// stage that does not complete ends it with its own message.
bool MainScreen::Reach() {
    app::BootOptions options;
    options.webHost = server_->HttpUrl("/");
    options.dataDir = dir_;
    options.assetRoot = DICEBOARD_ASSET_ROOT;
    options.deviceId = "bench-device";
    options.deviceModel = "bench";
    options.sdkSwitch = "on";
    options.bundleKeySuffix = "bench";
    options.loggable = false;
    if (!app::Boot(options)) {
        return Fail("the client did not boot");
    }
    auto& settings = platform::settings::StoredSettings::Instance();
    settings.SetInt("loginFlag", 1);
    settings.SetString("inviteCode", "abc");
    if (!RunUntil([] { return LoginWindow() != nullptr; })) {
        return Fail("the login window did not open");
    }
    if (!platform::uikit::UIRuntime::Get().Click(LoginWindow()->loginBtn->self)) {
        return Fail("the login button did not take the tap");
    }
    // The server key, the connection and the login's answer are waited for in frames of
    // no game time, so that a loaded machine cannot run the login's time-out out.
    if (!RunUntil(
            [&] {
                // A received message is required first, because isWaiting may still be false
                // before the request goes out. A window that has closed counts as answered.
                auto login = LoginWindow();
                return !server_->ClientMessages().empty() &&
                       (login == nullptr || !login->isWaiting);
            },
            0.0)) {
        return Fail("the login was not answered");
    }
    auto& gm = GameManager::Instance();
    // Game time runs again from here, at the default 1/60 s a frame, so that the transition can
    // play out.
    if (!RunUntil([&] {
            return gm.transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr &&
                   PanelManager::Instance().GetFUI("MainUI") != nullptr && InputOpen();
        })) {
        // Each condition is tested again, so the message names those that do not hold now.
        auto& panels = PanelManager::Instance();
        return Fail(std::string("the main screen did not open:") +
                    (panels.GetFUI("MainUI") == nullptr ? " no main window" : "") +
                    (gm.transitionUnLock ? "" : " the transition is locked") +
                    (panels.GetFUI("Passing") != nullptr ? " the curtain is up" : "") +
                    (gm.IsOpen() ? "" : " the input flag is off") +
                    (platform::uikit::UIRoot::Instance()->touchable() ? "" : " the root is not touchable"));
    }
    return true;
}

void MainScreen::Frames(int n, double seconds) {
    platform::app::StepFrames(platform::app::Application::Instance(), *clock_, n, seconds);
}

// `done` is tested before each frame, so no frame runs if it already holds. The 20 s limit is wall
// time, which still ends the wait when `seconds` is 0 and game time stands still.
bool MainScreen::RunUntil(const std::function<bool()>& done, double seconds) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit) {
            return false;
        }
        Frames(1, seconds);
        // Gives the server's threads a chance to run between frames.
        std::this_thread::yield();
    }
    return true;
}

std::vector<sproto::Bytes> MainScreen::RollAnswer(int point, int& cell) {
    const int cells = MapManager::Instance().MaxId;
    cell = KorvanManager::Instance().Data->map->grid_id();
    std::vector<sproto::Bytes> answer;
    for (int i = 0; i < point; ++i) {
        // Cells are numbered from 1 to `cells` and wrap around: with 40 cells, a roll of 3 from
        // cell 39 passes 40, 1 and 2.
        cell = cell % cells + 1;
        // The total carries over from turn to turn: from 5000, a first roll of 3 sends 5010, 5020
        // and 5030.
        gold_ += 10;
        KORVAN_SC_GRID_GOLD_PROTO message;
        message.set_grid_id(cell);
        message.set_add_gold(10);
        message.set_gold(gold_);
        answer.push_back(PackSproto(message));
    }
    KORVAN_SC_DICE_PROTO result;
    result.set_errCode(0);
    result.set_point(point);
    result.set_num(1);
    answer.push_back(PackSproto(result));
    return answer;
}

bool MainScreen::PlayTurn(int point, double seconds, std::int64_t* frames) {
    auto& gm = GameManager::Instance();
    auto& korvan = KorvanManager::Instance();
    if (gm.socket == nullptr || korvan.Data == nullptr || korvan.Data->map == nullptr) {
        return false;
    }
    int cell = 0;
    std::vector<sproto::Bytes> answer = RollAnswer(point, cell);
    // Without this the input could still count as open after the first frame, and the loop below
    // would stop before the turn had played.
    gm.set_IsOpen(false);  // as the dice button leaves it
    for (const auto& frame : answer) {
        gm.socket->Socket_OnMessage(frame);
    }
    // Thirty seconds of game time, about 450 frames at 1/15 s. `seconds` must be above zero here,
    // unlike in RunUntil().
    const int limit = static_cast<int>(30 / seconds);
    int turnFrames = 0;
    do {
        Frames(1, seconds);
        ++turnFrames;
    } while (!InputOpen() && turnFrames < limit);
    // Adds to the caller's count, which must therefore be initialised, and does so for a turn that
    // ran into the limit too.
    if (frames != nullptr) {
        *frames += turnFrames;
    }
    return InputOpen() && korvan.Data->map->grid_id() == cell;
}

// Both are needed: the game's flag can be on while the UI root still refuses touches.
bool MainScreen::InputOpen() {
    return GameManager::Instance().IsOpen() && platform::uikit::UIRoot::Instance()->touchable();
}

}  // namespace diceboard::bench
