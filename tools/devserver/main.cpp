// diceboard-devserver: a local stand-in for the game's web host and game server,
// for trying the client by hand (scripts/run). It serves the server configuration,
// the server key and the activation steps over HTTP, and on its WebSocket answers
// the login (a first login of an account asks for a player) and the heartbeat.
//
//   diceboard-devserver        prints "web host: http://127.0.0.1:PORT", runs until
//                              its standard input closes or it is interrupted
#include <atomic>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "BoardTables.h"
#include "GameServer.h"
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

std::atomic<bool> stop{false};

void OnSignal(int) {
    stop = true;
}

std::string Config(const std::string& wsUrl) {
    auto entry = [&](const char* check) {
        return std::string("{\"host\": \"") + wsUrl + "\", \"is_check\": \"" + check +
               "\", \"is_gm\": \"0\", \"logo\": \"0\", \"score\": \"0\"}";
    };
    return "{\"servers\": {\"dev\": " + entry("0") + ", \"dev_Review\": " + entry("1") +
           "}, \"release\": \"dev\", \"review\": \"dev_Review\"}";
}

}  // namespace

int main() {
    TestServer server;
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
    auto game = std::make_shared<diceboard::devserver::GameServer>(
        diceboard::devserver::BoardTables::Load(DICEBOARD_DEFAULT_ASSET_ROOT), kGameSeed);
    server.SetScript(WsScript().ThenAnswer(
        [game](std::span<const std::uint8_t> frame) { return game->AnswerOnThread(frame); }));

    std::printf("web host: %s\n", server.HttpUrl("").c_str());
    std::fflush(stdout);
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // Stops when its standard input closes (the script that started it ended) or on a signal.
    std::thread watcher([] {
        std::string line;
        while (std::getline(std::cin, line)) {
        }
        stop = true;
    });
    watcher.detach();
    while (!stop) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return 0;
}
