#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "views/ENAddition/FUIAddress.h"

namespace diceboard {

// The postal address form, kept only on the device: writing mode while nothing is
// stored, else the stored address shown until the change button allows editing again.
class UIAddressPage : public ENAddition::FUIAddress {
  public:
    // Run at every refresh; set by the opener right after the window is shown.
    platform::Delegate<void()> RefreshStateCall;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void RefreshData();
    void OnClickChange();
    void OnClickConfirm();
    void SetWrite(bool write);

  private:
    void OnClose();
};

}  // namespace diceboard
