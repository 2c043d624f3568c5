#pragma once

#include <memory>

#include "platform/uikit/UIObject.h"
#include "platform/uikit/Vector2.h"
#include "views/Main/FUIGetEffect.h"

namespace diceboard {

// One flying reward icon: it leaves its start point after a delay set by its place in
// the volley, flies to a counter of the main window (or to the target it was given) and
// closes when it lands. Opened as one of several windows (panel type 1).
class UIGetEffect : public Main::FUIGetEffect {
  public:
    // Its place in the volley: it leaves index x 0.05 s after the first.
    int index = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    // The icon of the kind at `start` (this window's coordinates) flies to `target`;
    // without one, to the money bar's gold counter for kind 4 and its diamond counter
    // for 5 and any other kind.
    void SetData(int idx, platform::uikit::Vector2 start, int propId,
                 const std::shared_ptr<platform::uikit::UIObject>& target);

    static constexpr double kStagger = 0.05;

  private:
    void ShowIcon();
    void OnLanded();
};

}  // namespace diceboard
