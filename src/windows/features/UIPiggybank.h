#pragma once

#include <any>
#include <memory>

#include "views/ENAddition/FUIPiggybank.h"

namespace diceboard {

// The piggy bank: the two cash amounts saved, the countdown until it may be emptied and
// the withdraw button. The server empties it; its new record redraws the window.
class UIPiggybank : public ENAddition::FUIPiggybank {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Amounts, the page of the withdraw state and button, then the countdown.
    void RefreshData();
    // The countdown text, once a second.
    void TimerCall(const std::any& param);
    // Withdraws while the bank may be emptied; otherwise toasts the button's caption.
    void OnClickGet();

  private:
    void OnClickClose();
};

}  // namespace diceboard
