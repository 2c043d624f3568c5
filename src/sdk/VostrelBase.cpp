/*
 * Starts the callback side and reports the SDK layer and engine versions through the
 * implementation's logEventNormal.
 */
#include "sdk/VostrelBase.h"

#include "platform/core/Log.h"
#include "sdk/VostrelCallbackBase.h"

namespace diceboard {

using platform::Log;

void VostrelBase::initCallbackManager() {
    Log::Info("InitCallbackManager");
    Log::Info("PluginSDK-version-" + PLUGIN_SDK_VERSION);
    VostrelCallbackBase::initCallback();
}

void VostrelBase::logVersion() {
    // Both events share one name and differ in their "name" entry. If this send throws, the engine
    // event is not sent.
    logEventNormal("quendrix_lib_ver", {{"name", SDK_LAYER_TAG}, {"value", PLUGIN_SDK_VERSION}},
                   false);
    logEventNormal("quendrix_lib_ver", {{"name", ENGINE_TAG}, {"value", EngineVersion()}}, false);
}

const std::string& VostrelBase::EngineVersion() {
    static const std::string version = DICEBOARD_ENGINE_VERSION;
    return version;
}

}  // namespace diceboard
