#pragma once

#include <memory>

#include "game/board/KorvanEvent.h"
#include "platform/uikit/Transition.h"
#include "platform/uikit/Vector2.h"
#include "views/Main/FUIAddEffect.h"

namespace diceboard {

// A small gain icon flying from a point to the gold or diamond counter of the main
// window's money bar; the counter's icon bumps when it arrives.
class UIAddEffect : public Main::FUIAddEffect {
  public:
    // The target counter icon's bump, and where that icon sits, in screen points.
    std::shared_ptr<platform::uikit::Transition> addAni;
    platform::uikit::Vector2 tagPos;

    // The icon and the counter of a kind (envelopes and diamonds, or gold); `v` is not
    // used. Without the main window there is no counter to aim at.
    void SetData(KorvanEvent k, int v);
    // Flies from the screen point to the counter.
    void SetPos(platform::uikit::Vector2 screenPos);

  private:
    void PlayCall();
};

}  // namespace diceboard
