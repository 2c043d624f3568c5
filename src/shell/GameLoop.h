#pragma once

#include "shell/Multicast.h"

namespace diceboard {

// The engine's per-frame and application callbacks for code that is not
// attached to a scene node; GameLoopMono fires them.
class GameLoop {
  public:
    GameLoop() = delete;

    inline static Multicast<> onStart;
    inline static Multicast<> onEnable;
    inline static Multicast<> onDisable;
    inline static Multicast<> onUpdate;
    inline static Multicast<> onFixedUpdate;
    inline static Multicast<> onLateUpdate;
    inline static Multicast<> onDestroy;
    inline static Multicast<> onApplicationQuit;
    inline static Multicast<bool> onApplicationFocus;  // has focus
    inline static Multicast<bool> onApplicationPause;  // paused
};

}  // namespace diceboard
