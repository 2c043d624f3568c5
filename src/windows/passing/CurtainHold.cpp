/*
 * Ties the input lock and the time report to a curtain's life: Begin starts both, Release ends
 * only the lock, and End finishes whatever is left.
 */
#include "windows/passing/CurtainHold.h"

#include <fmt/format.h>

#include "sdk/StatSDK.h"
#include "game/GameManager.h"

namespace diceboard {

void CurtainHold::Begin(Stopwatch& sw) {
    sw.Start();
    StatSDK::Instance().Event("UIMapPassingOpen");
    GameManager::Instance().set_IsOpen(false);
    holds_ = true;
}

void CurtainHold::Release() {
    GameManager::Instance().set_IsOpen(true);
    holds_ = false;
}

void CurtainHold::End(Stopwatch& sw) {
    if (holds_) {
        Release();
    }
    // A second End finds the watch stopped and reports nothing.
    if (sw.isRunning()) {
        sw.Stop();
        StatSDK::Instance().Event("UIMapPassingClose",
                                  {{"time", fmt::format("{:.1f}", sw.ElapsedSeconds())}});
    }
}

}  // namespace diceboard
