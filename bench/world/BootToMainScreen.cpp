// A client process that boots to the main screen on the manual clock and idles there
// for two seconds of game time, then exits: 0 when it got there, 1 (with the reason on
// standard error) when not. The benchmark reads its peak memory from the kernel.
#include <cstdio>

#include "MainScreen.h"

int main() {
    diceboard::bench::MainScreen screen;
    if (!screen.Reach()) {
        std::fprintf(stderr, "main screen: %s\n", screen.error().c_str());
        return 1;
    }
    screen.Frames(120);
    return 0;
}
