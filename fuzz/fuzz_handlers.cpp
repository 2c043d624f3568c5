// Feeds arbitrary bytes to the client's own message handlers. Once, the client boots as
// the executable does against the loopback test server and logs in to the main screen
// with its board. Each input then names a server-to-client class by its protocol id (two
// bytes, little-endian; an id without a class picks one by its value) and carries that
// class's body; the record goes through the connection's receive path to the managers'
// listeners on the bus, with the main screen, the board, the task window and the
// cash-out pages open, and a second of frames lets the windows read what was stored.
// A body that does not decode is dropped, as the connection drops it.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include <unistd.h>

#include "app/Boot.h"
#include "game/GameManager.h"
#include "game/player/PlayerManager.h"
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
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRuntime.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"
#include "sproto/Writer.h"
#include "support/StartMessages.h"
#include "support/TestServer.h"
#include "ui/PanelManager.h"
#include "views/ENAddition/FUICashMore.h"
#include "views/ENAddition/FUICashTen01.h"
#include "views/ENAddition/FUIPhonePuzzles2.h"
#include "windows/cashout/UICashMore.h"
#include "windows/cashout/UICashTen.h"
#include "windows/cashout/UIPhonePuzzles.h"
#include "windows/features/UITask.h"
#include "windows/login/UILogin.h"

namespace diceboard {
namespace {

using testing::ByteString;
using testing::TestHttpReply;
using testing::TestHttpRequest;
using testing::TestServer;
using testing::WsScript;

std::int64_t IdOfFrame(std::span<const std::uint8_t> bytes) {
    sproto::Bytes plain = sproto::Unpack(bytes);
    return MsgHeader{std::span<const std::uint8_t>(plain)}.msgId();
}

template <class T>
std::int64_t IdOf() {
    return Protocols::Instance().GetProtoId<T>();
}

// The start of a session as a game server sends it: the login, the player, the balances,
// the board on map 1, the dice stock and the building; every heartbeat is answered.
std::vector<ByteString> Answer(std::span<const std::uint8_t> bytes) {
    std::vector<ByteString> out;
    const std::int64_t id = IdOfFrame(bytes);
    if (id == IdOf<LOGIN_CS_PROTO>()) {
        LOGIN_SC_PROTO login;
        login.set_errCode(0);
        login.set_cookie(4242);
        out.push_back(PackSproto(login));
        for (auto& message : testing::StartMessages("fuzz")) {
            out.push_back(std::move(message));
        }
    } else if (id == IdOf<FRAME_CS_HEART_BEAT_PROTO>()) {
        FRAME_SC_HEART_BEAT_PROTO beat;
        beat.set_tick(1);
        out.push_back(PackSproto(beat));
    }
    return out;
}

class World {
  public:
    World() {
        // Log lines carry nothing for the fuzzer; a crash shows its own stack.
        platform::Log::SetSink([](platform::LogLevel, std::string_view) {});
        dir_ = std::filesystem::temp_directory_path() /
               ("fuzz_handlers-" + std::to_string(static_cast<long>(::getpid())));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        static const std::filesystem::path kept = dir_;
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(kept, ignored);
        });
        auto& app = platform::app::Application::Instance();
        app.SetClock(clock_);
        app.set_timeScale(1.0);
        app.set_persistentDataPath(dir_);

        server_.KeepClientMessages(false);
        const std::string ws = server_.WsUrl();
        server_.Route("GET", "/jump_version.json", [ws](const TestHttpRequest&) {
            return TestHttpReply{200,
                                 R"({"servers": {"dice_1": {"host": ")" + ws +
                                     R"(", "is_check": 0, "is_gm": "1"}},
                                     "release": "dice_1", "review": "dice_1"})",
                                 "application/json"};
        });
        server_.Route("POST", "/api/jump_server",
                      [](const TestHttpRequest&) { return TestHttpReply{200, "dice_1"}; });
        server_.Route("POST", "/api/jump_active",
                      [](const TestHttpRequest&) { return TestHttpReply{200, "{}"}; });
        server_.SetScript(WsScript().ThenAnswer(Answer));

        app::BootOptions options;
        options.webHost = server_.HttpUrl("/");
        options.dataDir = dir_;
        options.assetRoot = DICEBOARD_ASSET_ROOT;
        options.deviceId = "fuzz-device";
        options.sdkSwitch = "on";
        options.loggable = false;
        if (!app::Boot(options)) {
            Fail("boot");
        }
        auto& settings = platform::settings::StoredSettings::Instance();
        settings.SetInt("loginFlag", 1);
        settings.SetString("inviteCode", "abc");
        if (!RunUntil([] { return Login() != nullptr; })) {
            Fail("no login window");
        }
        platform::uikit::UIRuntime::Get().Click(Login()->loginBtn->self);
        if (!RunUntil([] {
                auto& gm = GameManager::Instance();
                return gm.transitionUnLock && PanelManager::Instance().GetFUI("Passing") == nullptr;
            })) {
            Fail("no main screen");
        }
    }

    // One server message of class `id` with this body, then a second of frames.
    void Dispatch(std::int64_t id, std::span<const std::uint8_t> body) {
        auto& panels = PanelManager::Instance();
        if (panels.GetFUI("MainUI") == nullptr) {
            return;  // the run went back to the login; nothing reads messages there
        }
        // The windows a message opened are closed once they pile up; the readers are
        // opened again when one of them closed itself.
        if (panels.panelDict.size() + panels.panelList.size() > kMostWindows) {
            panels.ShowDesk();
        }
        OpenReaders();
        auto socket = GameManager::Instance().socket;
        if (socket == nullptr) {
            return;
        }
        sproto::Bytes plain;
        sproto::Writer header(plain);
        header.WriteInteger(0, id);
        header.Close();
        plain.insert(plain.end(), body.begin(), body.end());
        try {
            socket->Socket_OnMessage(sproto::Pack(plain));
        } catch (const sproto::DecodeError&) {
            return;
        }
        platform::app::StepFrames(platform::app::Application::Instance(), *clock_, 4, 0.25);
    }

  private:
    static std::shared_ptr<UILogin> Login() {
        return std::dynamic_pointer_cast<UILogin>(PanelManager::Instance().GetFUI("LoginUI"));
    }
    [[noreturn]] static void Fail(const char* what) {
        std::fprintf(stderr, "fuzz_handlers: %s\n", what);
        std::abort();
    }
    bool RunUntil(bool (*done)()) {
        auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!done()) {
            if (std::chrono::steady_clock::now() > limit) {
                return false;
            }
            platform::app::StepFrames(platform::app::Application::Instance(), *clock_, 1,
                                      1.0 / 60);
            std::this_thread::yield();
        }
        return true;
    }
    // The windows that read the stored records, each opened as its own feature opens it.
    static void OpenReaders() {
        auto& panels = PanelManager::Instance();
        auto missing = [&](const char* name) { return panels.GetFUI(name) == nullptr; };
        if (missing("Task")) {
            UITask::Open();
        }
        if (missing("CashStep")) {
            PlayerManager::Instance().OpenStepView(0);
        }
        if (missing("CashMore")) {
            panels.ShowPanel<UICashMore>(ENAddition::FUICashMore::CreateGObject(),
                                         LayerEnum::Panel, 3);
        }
        if (missing("CashTen01")) {
            panels.ShowPanel<UICashTen>(ENAddition::FUICashTen01::CreateGObject(),
                                        LayerEnum::Panel, 3);
        }
        if (missing("PhonePuzzles2")) {
            panels.ShowPanel<UIPhonePuzzles>(ENAddition::FUIPhonePuzzles2::CreateGObject(),
                                             LayerEnum::Panel, 3);
        }
    }
    static constexpr std::size_t kMostWindows = 16;

    std::shared_ptr<platform::app::ManualClock> clock_ =
        std::make_shared<platform::app::ManualClock>();
    std::filesystem::path dir_;
    TestServer server_;
};

const std::vector<std::int64_t>& ServerIds() {
    static const std::vector<std::int64_t> ids = [] {
        std::vector<std::int64_t> out;
        for (const auto& [id, cls] : Protocols::Instance().ProtoId_Dictionary) {
            out.push_back(id);
        }
        std::sort(out.begin(), out.end());
        return out;
    }();
    return ids;
}

}  // namespace
}  // namespace diceboard

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace diceboard;
    static World* world = new World();  // lives to the process's end, as the client does
    if (size < 2 || ServerIds().empty()) {
        return 0;
    }
    std::int64_t id = data[0] | (data[1] << 8);
    if (!Protocols::Instance().ProtoId_Dictionary.contains(id)) {
        id = ServerIds()[static_cast<std::size_t>(id) % ServerIds().size()];
    }
    world->Dispatch(id, std::span<const std::uint8_t>(data + 2, size - 2));
    return 0;
}
