#pragma once

#include <exception>

#include "platform/core/Log.h"

namespace diceboard::platform::scene {

// Runs an engine hook of game code; a failure is logged and the frame goes on.
template <class F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Errorf("[scene] {} failed: {}", what, e.what());
    } catch (...) {
        Log::Errorf("[scene] {} failed", what);
    }
}

}  // namespace diceboard::platform::scene
