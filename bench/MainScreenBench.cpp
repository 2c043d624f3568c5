// The client at the main screen, booted against a loopback test server and run on the
// manual clock: an idle frame, one whole board turn, the peak memory of a client process
// that boots to the main screen, and the memory of one that plays 1,000 turns.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "game/board/KorvanData.h"
#include "game/board/KorvanManager.h"
#include "net/WebSocket.h"
#include "game/GameManager.h"
#include "world/MainScreen.h"

extern char** environ;

namespace diceboard {
namespace {

using bench::MainScreen;

// One client for every case of the process: the boot and the login take far longer
// than anything measured. Its loopback server is stopped at exit, before the
// singletons the client uses go.
MainScreen* world = nullptr;

MainScreen* World(benchmark::State& state) {
    static const bool reached = [] {
        world = new MainScreen();
        const bool ok = world->Reach();
        std::atexit([] { world->StopServer(); });
        return ok;
    }();
    if (!reached) {
        state.SkipWithError(world->error().c_str());
        return nullptr;
    }
    return world;
}

// A frame of 1/60 s with nothing to do but what the main screen does on its own: the
// UI tick, the board and the pawn, the timers, the heartbeat.
void BM_MainScreenIdleFrame(benchmark::State& state) {
    MainScreen* screen = World(state);
    if (screen == nullptr) {
        return;
    }
    screen->Frames(60);  // whatever the last case left running settles first
    for (auto _ : state) {
        screen->Frames(1);
    }
    // A lost connection would put its box up and measure another screen.
    const auto& socket = GameManager::Instance().socket;
    if (socket == nullptr || socket->state() != WebSocket::Open || !MainScreen::InputOpen()) {
        state.SkipWithError("the main screen lost its connection or its input while idling");
        return;
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MainScreenIdleFrame)->Unit(benchmark::kMicrosecond);

// One turn as the server answers a roll of `point`: a gold message for each cell the
// pawn passes, then the dice result, handed to the connection as frames; then frames of
// 1/60 s until the input is released (the dice animation, the point display, the hops,
// the last cell's event).
void BM_BoardTurn(benchmark::State& state) {
    MainScreen* screen = World(state);
    if (screen == nullptr) {
        return;
    }
    const int point = static_cast<int>(state.range(0));
    auto& gm = GameManager::Instance();
    auto& korvan = KorvanManager::Instance();
    std::int64_t frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        int cell = 0;
        std::vector<sproto::Bytes> answer = screen->RollAnswer(point, cell);
        gm.set_IsOpen(false);  // as the dice button leaves it
        state.ResumeTiming();

        for (const auto& frame : answer) {
            gm.socket->Socket_OnMessage(frame);
        }
        int turnFrames = 0;
        do {
            screen->Frames(1);
            ++turnFrames;
        } while (!MainScreen::InputOpen() && turnFrames < 60 * 30);
        frames += turnFrames;
        if (!MainScreen::InputOpen() || korvan.Data->map->grid_id() != cell) {
            state.SkipWithError("the turn did not end with the input released on its cell");
            return;
        }
    }
    state.counters["frames_per_turn"] =
        static_cast<double>(frames) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_BoardTurn)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Runs the main-screen program (bench/world/BootToMainScreen.cpp) with `args` and takes
// its standard output; false, with `error` set, when it does not start or does not exit 0.
bool RunMainScreenProgram(std::vector<std::string> args, std::string& text, std::string& error) {
    int out[2];
    if (::pipe(out) != 0) {
        error = "no pipe for the main-screen program";
        return false;
    }
    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    ::posix_spawn_file_actions_addclose(&actions, out[0]);
    char program[] = DICEBOARD_MAIN_SCREEN_CHILD;
    std::vector<char*> argv{program};
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = ::posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    ::posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char buffer[64];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) {
        text.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(out[0]);
    if (spawned != 0) {
        error = "the main-screen program did not start";
        return false;
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0 ||
        text.empty()) {
        error = "the main-screen program did not reach the main screen or did not play its turns";
        return false;
    }
    return true;
}

// The peak resident memory of a client process that boots, logs in over loopback,
// reaches the main screen with the board drawn and idles there for two seconds of game
// time. A process of its own, so that nothing of this program (the other cases' worlds,
// the harness) counts; it does include the loopback test server's threads and buffers,
// which share that process. The child reports its own high-water mark, as the spawner's
// usage figures would carry this process's peak.
void BM_MainScreenPeakMemory(benchmark::State& state) {
    double peakMb = 0;
    for (auto _ : state) {
        std::string text;
        std::string error;
        if (!RunMainScreenProgram({}, text, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        peakMb = std::stod(text) / 1024.0;
    }
    state.counters["peak_rss_MB"] = peakMb;
}
BENCHMARK(BM_MainScreenPeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

// The resident memory of a client process (the same program) that plays 1,000 board
// turns on the main screen, after turn 100 and after turn 1,000: a session's memory
// levels off once warm, so the two differ by less than 2 %. The loopback server of that
// process keeps none of the client's messages.
void BM_MemoryOverThousandTurns(benchmark::State& state) {
    double earlyMb = 0;
    double lateMb = 0;
    for (auto _ : state) {
        std::string text;
        std::string error;
        if (!RunMainScreenProgram({"--turns", "1000"}, text, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        std::istringstream figures(text);
        long early = 0;
        long late = 0;
        if (!(figures >> early >> late) || early <= 0) {
            state.SkipWithError("the main-screen program printed no two memory figures");
            return;
        }
        earlyMb = static_cast<double>(early) / 1024.0;
        lateMb = static_cast<double>(late) / 1024.0;
    }
    const double growth = (lateMb - earlyMb) / earlyMb * 100.0;
    state.counters["rss_turn_100_MB"] = earlyMb;
    state.counters["rss_turn_1000_MB"] = lateMb;
    state.counters["growth_pct"] = growth;
    if (growth >= 2.0 || growth <= -2.0) {
        state.SkipWithError("the resident memory after turn 1,000 differs from that after turn "
                            "100 by 2 % or more");
    }
}
BENCHMARK(BM_MemoryOverThousandTurns)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace diceboard
