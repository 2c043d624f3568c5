#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "views/ENAddition/FUIHourglass.h"

namespace diceboard {

// A short wait: the layout plays the hourglass when the window is shown; at its end the
// action the opener set runs and the window closes itself.
class UIHourglass : public ENAddition::FUIHourglass {
  public:
    // Set by the opener right after the window is shown; may be empty.
    platform::Delegate<void()> loadCompleteCall;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void AniOverCalL();
};

}  // namespace diceboard
