#pragma once

#include <chrono>
#include <functional>

namespace diceboard::testing {

// Polls the main event loop until `done` holds or `limit` of wall time has
// passed (a safety net against a hung peer, not a delay). Returns `done()`.
bool PollUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(20));

// Polls until the loop has nothing ready, at most `rounds` times; for letting
// already-arrived completions run before asserting that something did not happen.
void PollIdle(int rounds = 50);

}  // namespace diceboard::testing
