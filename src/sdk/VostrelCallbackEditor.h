#pragma once

#include <memory>

#include "sdk/VostrelCallbackBase.h"

namespace diceboard {

// The receiver of the desktop substitute: it has no message methods and
// carries the substitute's timed routines.
class VostrelCallbackEditor : public VostrelCallbackBase {
  public:
    static std::shared_ptr<VostrelCallbackEditor> getCallbackComponent();

    VostrelCallbackEditor() = default;
};

}  // namespace diceboard
