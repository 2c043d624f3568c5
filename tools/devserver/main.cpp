// diceboard-devserver: a local stand-in for the game's web host and game server,
// for trying the client by hand (scripts/run). It serves the server configuration,
// the server key and the activation steps over HTTP, and on its WebSocket answers
// the login (a first login of an account asks for a player) and the heartbeat.
//
//   diceboard-devserver [--port N]   prints "web host: http://127.0.0.1:PORT" as its
//                                    first line and runs until SIGINT or SIGTERM
#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <boost/system/system_error.hpp>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "messages/FRAME.h"
#include "messages/LOGIN.h"
#include "messages/MsgHeader.h"
#include "net/Frame.h"
#include "sproto/DecodeError.h"
#include "sproto/Pack.h"
#include "support/TestServer.h"

namespace {

using diceboard::testing::ByteString;
using diceboard::testing::TestHttpReply;
using diceboard::testing::TestHttpRequest;
using diceboard::testing::TestServer;
using diceboard::testing::WsScript;

void Usage(std::FILE* out) {
    std::fprintf(out,
                 "usage: diceboard-devserver [--port N]\n\n"
                 "A local web host and game server for trying the diceboard client. Prints\n"
                 "\"web host: http://127.0.0.1:PORT\" as its first line, then serves until\n"
                 "SIGINT or SIGTERM.\n\n"
                 "  --port N   the loopback port to listen on, 1 to 65535 (default: a free one)\n"
                 "  --help     print this text\n");
}

std::string Config(const std::string& wsUrl) {
    auto entry = [&](const char* check) {
        return std::string("{\"host\": \"") + wsUrl + "\", \"is_check\": \"" + check +
               "\", \"is_gm\": \"0\", \"logo\": \"0\", \"score\": \"0\"}";
    };
    return "{\"servers\": {\"dev\": " + entry("0") + ", \"dev_Review\": " + entry("1") +
           "}, \"release\": \"dev\", \"review\": \"dev_Review\"}";
}

// The game server's side of one connection: what each client message is answered with.
class GameServer {
  public:
    std::vector<ByteString> Answer(std::span<const std::uint8_t> frame) {
        try {
            std::vector<std::uint8_t> plain = diceboard::sproto::Unpack(frame);
            diceboard::MsgHeader header{std::span<const std::uint8_t>(plain)};
            auto body = std::span<const std::uint8_t>(plain).subspan(header.decodeSize());
            switch (header.msgId()) {
                case 1000:
                    return Login(diceboard::LOGIN_CS_PROTO(body));
                case 1003:
                    return CreatePlayer(diceboard::LOGIN_CS_CREATEPLAYER_PROTO(body));
                case 2000:
                    return Heartbeat();
                default:
                    std::fprintf(stderr, "[devserver] message %d not served\n", header.msgId());
                    return {};
            }
        } catch (const diceboard::sproto::DecodeError& e) {
            std::fprintf(stderr, "[devserver] bad frame: %s\n", e.what());
            return {};
        }
    }

  private:
    std::vector<ByteString> Login(const diceboard::LOGIN_CS_PROTO& login) {
        std::lock_guard lock(mutex_);
        diceboard::LOGIN_SC_PROTO answer;
        if (!players_.count(login.openid())) {
            answer.set_errCode(15);  // no player yet: the client creates one
            return {diceboard::PackSproto(answer)};
        }
        answer.set_errCode(0);
        answer.set_cookie(nextCookie_++);
        return {diceboard::PackSproto(answer), Complete()};
    }

    std::vector<ByteString> CreatePlayer(const diceboard::LOGIN_CS_CREATEPLAYER_PROTO& create) {
        std::lock_guard lock(mutex_);
        players_.insert(create.openid());
        std::fprintf(stderr, "[devserver] player created for %s\n", create.openid().c_str());
        return {Complete()};
    }

    std::vector<ByteString> Heartbeat() {
        diceboard::FRAME_SC_HEART_BEAT_PROTO beat;
        beat.set_tick(++tick_);
        return {diceboard::PackSproto(beat)};
    }

    ByteString Complete() {
        diceboard::LOGIN_SC_COMPLETE_PROTO complete;
        complete.set_player_id(static_cast<std::int32_t>(players_.size()));
        return diceboard::PackSproto(complete);
    }

    std::mutex mutex_;
    std::set<std::string> players_;
    std::int32_t nextCookie_ = 1001;
    std::atomic<std::int32_t> tick_{0};
};

}  // namespace

int main(int argc, char** argv) {
    std::uint16_t port = 0;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            Usage(stdout);
            return 0;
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

    std::unique_ptr<TestServer> owned;
    try {
        owned = std::make_unique<TestServer>(TestServer::Tls::None, port);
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
    server.Route("POST", "/api/jump_active", [](const TestHttpRequest& r) {
        std::fprintf(stderr, "[devserver] activation step %s\n",
                     r.Field("step").value_or("?").c_str());
        return TestHttpReply{200, "{}", "application/json"};
    });
    auto game = std::make_shared<GameServer>();
    server.SetScript(WsScript().ThenAnswer(
        [game](std::span<const std::uint8_t> frame) { return game->Answer(frame); }));

    std::printf("web host: %s\n", server.HttpUrl("").c_str());
    std::fflush(stdout);
    int received = 0;
    while (sigwait(&stopSignals, &received) != 0) {
    }
    std::fprintf(stderr, "[devserver] stopped by %s\n", strsignal(received));
    return 0;
}
