#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/plugin/MessageReceiver.h"
#include "sdk/VostrelCallbackBase.h"

namespace diceboard {

// The receiver of the plug-in's messages: each message method hands its text,
// unchanged, to the same-named handler of VostrelCallbackManager.
class VostrelApiAndroid2Game : public VostrelCallbackBase,
                               public platform::plugin::MessageReceiver {
  public:
    static inline const std::string CLASS_NAME = "VostrelCallbackManager";

    // A new node named CLASS_NAME carrying a new receiver; returns the receiver.
    static std::shared_ptr<VostrelApiAndroid2Game> getCallbackComponent();

    VostrelApiAndroid2Game() = default;

    bool ReceiveMessage(std::string_view method, const std::string& arg) override;

  protected:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace diceboard
