/*
 * Creates the client listener, registers it with the facade, then starts the plug-in, logging a
 * std::exception from the facade steps instead of passing it on.
 */
#include "sdk/VostrelInit.h"

#include <exception>

#include "platform/core/Log.h"
#include "sdk/VostrelSDK.h"

namespace diceboard {

void VostrelInit::Init(InitSuccessCallback succCall, InitFailedCallback failedCall) {
    Listener = std::make_shared<MyVostrelClientListener>();
    // Copied, since init below still needs the callback.
    Listener->loginCall = succCall;
    try {
        VostrelSDK& sdk = VostrelSDK::getInstance();
        sdk.setClientListener(Listener);
        sdk.init(std::move(succCall), std::move(failedCall));
    } catch (const std::exception& e) {
        platform::Log::Errorf("[SDK] plug-in start failed: {}", e.what());
    }
}

}  // namespace diceboard
