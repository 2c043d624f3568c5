// A client process that boots to the main screen on the manual clock.
//
// Without arguments it idles there for two seconds of game time, then prints its peak
// resident memory in kilobytes and exits 0. With `--turns N` (N at least 100) it plays N
// board turns and prints its resident memory in kilobytes after turn 100 and after turn
// N, on one line. When it does not get there it exits 1 with the reason on standard
// error.
//
// The peak is the kernel's high-water mark of this program's own address space
// (VmHWM). The process's ru_maxrss would not do: the kernel carries the peak of the
// address space replaced by exec into it, and that is the spawning benchmark's.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>

#include "MainScreen.h"

namespace {

long StatusKilobytes(std::string_view field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field)) {
            return std::stol(line.substr(field.size()));
        }
    }
    return -1;
}

// Turns of one, two and three cells in turn, in frames of 1/15 s: the memory a turn
// leaves behind does not depend on how finely its animations are stepped.
bool PlayTurns(diceboard::bench::MainScreen& screen, int from, int to) {
    for (int turn = from; turn <= to; ++turn) {
        if (!screen.PlayTurn(1 + turn % 3, 1.0 / 15)) {
            std::fprintf(stderr, "main screen: turn %d did not end with the input released\n",
                         turn);
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    int turns = 0;
    if (argc == 3 && std::string_view(argv[1]) == "--turns") {
        turns = std::atoi(argv[2]);
        if (turns < 100) {
            std::fprintf(stderr, "usage: %s [--turns N], N at least 100\n", argv[0]);
            return 2;
        }
    } else if (argc != 1) {
        std::fprintf(stderr, "usage: %s [--turns N], N at least 100\n", argv[0]);
        return 2;
    }
    diceboard::bench::MainScreen screen;
    if (!screen.Reach()) {
        std::fprintf(stderr, "main screen: %s\n", screen.error().c_str());
        return 1;
    }
    if (turns > 0) {
        screen.ForgetClientMessages();  // the loopback server's record is not the client's
        if (!PlayTurns(screen, 1, 100)) {
            return 1;
        }
        const long early = StatusKilobytes("VmRSS:");
        if (!PlayTurns(screen, 101, turns)) {
            return 1;
        }
        const long late = StatusKilobytes("VmRSS:");
        if (early < 0 || late < 0) {
            std::fprintf(stderr, "main screen: no VmRSS in /proc/self/status\n");
            return 1;
        }
        std::printf("%ld %ld\n", early, late);
        return 0;
    }
    screen.Frames(120);
    const long peak = StatusKilobytes("VmHWM:");
    if (peak < 0) {
        std::fprintf(stderr, "main screen: no VmHWM in /proc/self/status\n");
        return 1;
    }
    std::printf("%ld\n", peak);
    return 0;
}
