#pragma once

#include <memory>

#include "views/Common/FUIBlackMatte.h"

namespace diceboard {

// The dark full-screen matte behind modal windows: a window on the Common package's
// "BlackMatte", opened by FUI::SetLayer through the installed matte factory.
class MaskComponent : public Common::FUIBlackMatte {
  public:
    // Makes modal windows get this matte (FUI::SetMatteFactory).
    static void Install();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    // Level 1 shows the dark picture and plays "showMatte"; other levels do nothing.
    void ShowMatteFun(int maskLv) override;
    // Plays "hideMatte", then closes the matte.
    void HideMatteFun();
    void OnHide();
};

}  // namespace diceboard
