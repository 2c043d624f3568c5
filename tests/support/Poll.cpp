/*
 * Runs the main event loop on the calling thread, so a test can wait for asynchronous work without
 * a thread of its own.
 */
#include "support/Poll.h"

#include <thread>

#include "platform/app/Io.h"

namespace diceboard::testing {

bool PollUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        platform::app::IoContext::Main().Poll();
        if (done()) {
            return true;
        }
        // Checked after `done`, so even a zero limit polls and tests once.
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::yield();
    }
}

void PollIdle(int rounds) {
    for (int i = 0; i < rounds; ++i) {
        if (platform::app::IoContext::Main().Poll() == 0) {
            return;
        }
    }
}

}  // namespace diceboard::testing
