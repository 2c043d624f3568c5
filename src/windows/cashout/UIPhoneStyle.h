#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "views/ENAddition/FUIPhoneStyle.h"

namespace diceboard {

// The choice of the phone's style, kept on the device under "PhoneStyle", and the
// redeem button, whose action the opener sets.
class UIPhoneStyle : public ENAddition::FUIPhoneStyle {
  public:
    static constexpr std::string_view kStyleKey = "PhoneStyle";

    platform::Delegate<void()> redeemCall;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void SetData(platform::Delegate<void()> action) { redeemCall = std::move(action); }
    void OnChangedCtrl();
    void OnClickRedeem();

  private:
    void OnClose();
};

}  // namespace diceboard
