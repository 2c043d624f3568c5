#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/plugin/MessageReceiver.h"
#include "sdk/VostrelCallbackBase.h"

namespace diceboard {

// An older receiver: the start-up and advert messages only, none of the
// payout ones. The bridge's start-up does not use it.
class VostrelCallbackAndroid : public VostrelCallbackBase,
                               public platform::plugin::MessageReceiver {
  public:
    static std::shared_ptr<VostrelCallbackAndroid> getCallbackComponent();

    VostrelCallbackAndroid() = default;

    bool ReceiveMessage(std::string_view method, const std::string& arg) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace diceboard
