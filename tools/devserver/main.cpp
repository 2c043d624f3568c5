// diceboard-devserver: a local stand-in for the game's web host and game server,
// for trying the client by hand (scripts/run). It serves the server configuration,
// the server key, the activation steps, the icon-advert flag and the cross-promotion
// page over HTTP, and on its WebSocket answers the login (a first login of an account
// asks for a player) and the heartbeat.
//
//   diceboard-devserver [--port N] [--clock-speed N]
//                                    prints "web host: http://127.0.0.1:PORT" as its
//                                    first line and runs until SIGINT or SIGTERM
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <boost/system/system_error.hpp>
#include <fmt/format.h>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "BoardTables.h"
#include "GameServer.h"
#include "ServerClock.h"
#include "ServingOptions.h"
#include "WebHostReplies.h"
#include "platform/core/FoldedTerminal.h"
#include "platform/core/TerminalText.h"
#include "support/TestServer.h"

#ifndef DICEBOARD_DEFAULT_ASSET_ROOT
#define DICEBOARD_DEFAULT_ASSET_ROOT "."
#endif

namespace {

// The seed of every player's game: the same requests play the same game.
constexpr std::uint32_t kGameSeed = 20240601;

using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: diceboard-devserver [--port N] [--clock-speed N]\n\n"
                 "A local web host and game server for trying the diceboard client. Prints\n"
                 "\"web host: http://127.0.0.1:PORT\" as its first line, then serves until\n"
                 "SIGINT or SIGTERM.\n\n"
                 "  --port N          the loopback port to listen on, 1 to 65535 (default: a free\n"
                 "                    one)\n"
                 "  --clock-speed N   run the game's clock N times as fast as real time, N a\n"
                 "                    decimal number from 1 to 100000 (default 1): dice come\n"
                 "                    back, days turn and timed stages end N times sooner,\n"
                 "                    and every remaining time sent is in real seconds\n"
                 "  --help            print this text\n");
}

std::chrono::milliseconds SteadyNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch());
}

std::string Config(const std::string& wsUrl) {
    auto entry = [&](const char* check) {
        return std::string("{\"host\": \"") + wsUrl + "\", \"is_check\": \"" + check +
               "\", \"is_gm\": \"1\", \"logo\": \"1\", \"score\": \"1\"}";
    };
    return "{\"servers\": {\"dev\": " + entry("0") + ", \"dev_Review\": " + entry("1") +
           "}, \"release\": \"dev\", \"review\": \"dev_Review\"}";
}

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    double clockSpeed = 1;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
        }
        if (arg == "--clock-speed" || arg.starts_with("--clock-speed=")) {
            std::string_view speed;
            if (arg.starts_with("--clock-speed=")) {
                speed = arg.substr(14);
            } else if (i + 1 < argc) {
                speed = argv[++i];
            } else {
                std::fprintf(stderr, "diceboard-devserver: --clock-speed needs a value\n\n");
                Usage(stderr);
                return 2;
            }
            auto parsed = diceboard::devserver::ServerClock::ParseSpeed(speed);
            if (!parsed) {
                std::fprintf(stderr,
                             "diceboard-devserver: --clock-speed %.*s: not a number from 1 to "
                             "100000\n",
                             static_cast<int>(speed.size()), speed.data());
                return 2;
            }
            clockSpeed = *parsed;
            continue;
        }
        std::string_view value;
        if (arg == "--port" && i + 1 < argc) {
            value = argv[++i];
        } else if (arg.starts_with("--port=")) {
            value = arg.substr(7);
        } else {
            std::fprintf(stderr, "diceboard-devserver: unknown or incomplete option %s\n\n",
                         argv[i]);
            Usage(stderr);
            return 2;
        }
        unsigned number = 0;
        auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
        if (value.empty() || ec != std::errc() || end != value.data() + value.size() ||
            number < 1 || number > 65535) {
            std::fprintf(stderr, "diceboard-devserver: --port %.*s: not a port from 1 to 65535\n",
                         static_cast<int>(value.size()), value.data());
            return 2;
        }
        port = static_cast<std::uint16_t>(number);
    }

    // The signals are taken by sigwait below; blocked before the server's threads start,
    // so that none of them receives one.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

    // Every line of the server goes here: a run of equal lines (a client sending broken
    // frames) is written once and counted, and the count still held back is written at
    // the stop. Made before the server, whose threads write to it until they end.
    diceboard::platform::FoldedTerminal terminal(
        STDERR_FILENO,
        [](const diceboard::platform::LogLine& line, std::chrono::milliseconds) {
            return "[devserver] " + line.text;
        },
        false);
    auto log = [&terminal](const std::string& line) {
        terminal.Write(diceboard::platform::LogLevel::Info, line, {}, SteadyNow());
    };

    std::unique_ptr<TestServer> owned;
    try {
        owned = std::make_unique<TestServer>(
            TestServer::Tls::None, port,
            diceboard::devserver::ServingOptions([](const std::string& line) {
                std::fprintf(stderr, "[devserver] %s\n", line.c_str());
            }));
    } catch (const boost::system::system_error& e) {
        std::fprintf(stderr, "diceboard-devserver: cannot listen on 127.0.0.1:%u: %s\n",
                     static_cast<unsigned>(port), e.code().message().c_str());
        return 1;
    }
    TestServer& server = *owned;
    const std::string ws = server.WsUrl();
    server.Route("GET", "/jump_version.json", [ws](const TestHttpRequest&) {
        return TestHttpReply{200, Config(ws), "application/json"};
    });
    server.Route("POST", "/api/jump_server", [](const TestHttpRequest&) {
        return TestHttpReply{200, "dev"};
    });
    server.Route("POST", "/api/jump_active", [log](const TestHttpRequest& r) {
        log("activation step " + diceboard::platform::LogText(r.Field("step").value_or("?")));
        return TestHttpReply{200, "{}", "application/json"};
    });
    server.Route("POST", "/api/okspin", [](const TestHttpRequest&) {
        return TestHttpReply{200, diceboard::devserver::WebHostReplies::IconAdFlag(),
                             "application/json"};
    });
    const std::string host = server.HttpUrl("");
    server.Route("POST", "/api/logo_page", [host](const TestHttpRequest&) {
        return TestHttpReply{200, diceboard::devserver::WebHostReplies::LogoPage(host),
                             "application/json"};
    });
    server.Route("GET", "/promo.png", [](const TestHttpRequest&) {
        return TestHttpReply{200, "promo", "image/png"};
    });
    auto game = std::make_shared<diceboard::devserver::GameServer>(
        diceboard::devserver::BoardTables::Load(DICEBOARD_DEFAULT_ASSET_ROOT), kGameSeed,
        diceboard::devserver::GameRules{}, diceboard::devserver::ServerClock::Sped(clockSpeed),
        log);
    server.SetScript(WsScript().ThenAnswer([game](std::span<const std::uint8_t> frame) {
        bool drop = false;
        auto out = game->AnswerOnThread(frame, drop);
        if (drop) {
            WsScript::DropAfterAnswer();
        }
        return out;
    }));

    std::printf("web host: %s\n", server.HttpUrl("").c_str());
    std::fflush(stdout);
    if (clockSpeed != 1) {
        log(fmt::format("the game's clock runs {:g} times as fast", clockSpeed));
    }
    int received = 0;
    while (sigwait(&stopSignals, &received) != 0) {
    }
    log(std::string("stopped by ") + strsignal(received));
    terminal.Flush(SteadyNow());
    return 0;
}
