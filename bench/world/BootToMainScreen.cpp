// A client process that boots to the main screen on the manual clock and idles there
// for two seconds of game time, then prints its peak resident memory in kilobytes and
// exits 0; when it does not get there it exits 1 with the reason on standard error.
//
// The figure is the kernel's high-water mark of this program's own address space
// (VmHWM). The process's ru_maxrss would not do: the kernel carries the peak of the
// address space replaced by exec into it, and that is the spawning benchmark's.
#include <cstdio>
#include <fstream>
#include <string>

#include "MainScreen.h"

namespace {

long PeakKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with("VmHWM:")) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

}  // namespace

int main() {
    diceboard::bench::MainScreen screen;
    if (!screen.Reach()) {
        std::fprintf(stderr, "main screen: %s\n", screen.error().c_str());
        return 1;
    }
    screen.Frames(120);
    const long peak = PeakKilobytes();
    if (peak < 0) {
        std::fprintf(stderr, "main screen: no VmHWM in /proc/self/status\n");
        return 1;
    }
    std::printf("%ld\n", peak);
    return 0;
}
