#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "ui/LayerEnum.h"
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

    // Opens the wait with the action on the layer of the window that asks for it
    // (OwnLayer), above it. A wait of this name still open is closed first, action and
    // all, so one wait and one action stand for the tap however often it came.
    static std::shared_ptr<UIHourglass> Open(LayerEnum layer, int panelType,
                                             platform::Delegate<void()> done);
};

}  // namespace diceboard
