#pragma once

#include <array>
#include <memory>

#include "platform/uikit/Transition.h"
#include "platform/uikit/UIAnimationLoader.h"

namespace diceboard {

class UIMain;

// The arrow that marks the cell where the pawn will stop: it drops 150 units onto the
// last cell of the move path and plays its animation there, and hides when the turn
// hands the board back.
class ArrowFlagComponent : public std::enable_shared_from_this<ArrowFlagComponent> {
  public:
    // Keeps the window's arrow and its drop, hides the arrow and listens to OnArrowTag
    // and OnArrowHide.
    static std::shared_ptr<ArrowFlagComponent> Create(UIMain& owner);

    std::shared_ptr<platform::uikit::UIAnimationLoader> arrowFlag;
    std::shared_ptr<platform::uikit::Transition> arrowTran;
    // The target cell in UI coordinates.
    std::array<float, 3> tagPos{};

    // Removes both listeners.
    void Dispose();

    void ShowArrowFlag();
    void HideArrowFlag();
    void PlayArrowEff();
};

}  // namespace diceboard
