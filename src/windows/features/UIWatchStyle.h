#pragma once

#include <functional>
#include <memory>

#include "views/ENAddition/FUIWatchStyle.h"

namespace diceboard {

// The prize watch's colour and size, chosen once: the confirmed colour is stored on the
// device and locks the window from then on.
class UIWatchStyle : public ENAddition::FUIWatchStyle {
  public:
    // Runs when a choice has been confirmed; set by the opener.
    std::function<void()> loadCompleteCall;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Locked with the stored colour shown, or open on the first colour.
    void RefreshData();
    // The second size cannot be had: its tip. Otherwise the wait, then the choice is kept.
    void OnClickConfirm();
    // The end of the wait: stores the colour and locks the window.
    void AniOverCalL();

  private:
    void OnClickClose();
};

}  // namespace diceboard
