/*
 * Brings up the SDK test screen from the boot options. The switch setting is parsed before
 * anything else, then the application's identity and stored settings are put in place, and the
 * scene whose callback builds the screen is loaded last.
 */
#include "app/SdkDemo.h"

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "sdk/VostrelEditorOptions.h"
#include "sdk/VostrelSDK.h"
#include "windows/debug/SDKDemoUI.h"

namespace diceboard::app {

std::string CheckSdkDemoOptions(const BootOptions& options) {
    // Only readability matters here, so the parsed value is dropped; BootSdkDemo parses the same
    // text again and does not depend on this check having run.
    if (!VostrelEditorOptions::Parse(options.sdkSwitch)) {
        return "--sdk-switch " + options.sdkSwitch +
               ": not readable (default, on, never, or a list such as 1.5:off,8:on)";
    }
    return {};
}

bool BootSdkDemo(const BootOptions& options) {
    // Parsed before the first setter, so an unreadable setting returns false with the application
    // and stored settings untouched.
    auto switchOptions = VostrelEditorOptions::Parse(options.sdkSwitch);
    if (!switchOptions) {
        platform::Log::Error("[Boot] the SDK switch setting is not readable: " + options.sdkSwitch);
        return false;
    }
    auto& application = platform::app::Application::Instance();
    application.set_identifier(options.appId);
    application.set_version(options.appVersion);
    application.set_deviceUniqueIdentifier(options.deviceId);
    application.set_deviceModel(options.deviceModel);
    application.set_persistentDataPath(options.dataDir);
    platform::settings::StoredSettings::Instance().Open(options.dataDir / "settings.dat");
    VostrelSDK::SetSubstituteOptions(*switchOptions);

    auto& scenes = platform::scene::SceneManager::Instance();
    // Registered before LoadScene, which is given only the name.
    scenes.RegisterScene(kSdkDemoScene,
                         [](platform::scene::Scene& /*scene*/) { SDKDemoUI::CreateScreen(); });
    scenes.LoadScene(kSdkDemoScene);
    return true;
}

}  // namespace diceboard::app
