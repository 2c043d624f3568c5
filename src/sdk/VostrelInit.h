#pragma once

#include <memory>

#include "sdk/MyVostrelClientListener.h"
#include "sdk/VostrelCallbacks.h"

namespace diceboard {

// Starts the bridge once per process: registers the game's client listener
// and starts the plug-in.
class VostrelInit {
  public:
    static inline std::shared_ptr<MyVostrelClientListener> Listener;

    // A plug-in that fails to start is logged; the caller goes on (the
    // update scene's wait then ends by its time limit).
    static void Init(InitSuccessCallback succCall, InitFailedCallback failedCall);
};

}  // namespace diceboard
