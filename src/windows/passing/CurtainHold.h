#pragma once

#include "windows/passing/Stopwatch.h"

namespace diceboard {

// What both curtains do over their life: while shut they hold the global input lock
// (GameManager's IsOpen), and when gone they report how long they stayed.
class CurtainHold {
  public:
    // The curtain has opened: input locked, `sw` running, "UIMapPassingOpen" reported.
    void Begin(Stopwatch& sw);
    // The curtain has gone up: input open again.
    void Release();
    // The curtain is gone: input open again if it still held it (a curtain closed
    // before its end must not keep the screen locked) and its time reported once.
    void End(Stopwatch& sw);

  private:
    bool holds_ = false;
};

}  // namespace diceboard
