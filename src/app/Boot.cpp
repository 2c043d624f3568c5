#include "app/Boot.h"

#include "net/ProtocolLookup.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/VostrelEditorOptions.h"
#include "sdk/VostrelSDK.h"
#include "shell/GameInit.h"
#include "shell/ServerDefine.h"
#include "shell/Startup.h"
#include "shell/UpdateScene.h"
#include "views/MaskComponent.h"
#include "windows/login/UILogin.h"

namespace diceboard {
void InstallGameManagerRun();
}

namespace diceboard::app {

using platform::Log;

bool Boot(const BootOptions& options) {
    auto switchOptions = VostrelEditorOptions::Parse(options.sdkSwitch);
    if (!switchOptions) {
        Log::Error("[Boot] the SDK switch setting is not readable: " + options.sdkSwitch);
        return false;
    }
    if (!ServerDefine::SetHost(options.webHost)) {
        return false;
    }
    auto& application = platform::app::Application::Instance();
    application.set_identifier(options.appId);
    application.set_version(options.appVersion);
    application.set_deviceUniqueIdentifier(options.deviceId);
    application.set_deviceModel(options.deviceModel);
    application.set_persistentDataPath(options.dataDir);
    platform::settings::StoredSettings::Instance().Open(options.dataDir / "settings.dat");
    platform::AssetManager::Instance().SetRoot(options.assetRoot);
    VostrelSDK::SetSubstituteOptions(*switchOptions);
    Startup::bundleKeySuffix = options.bundleKeySuffix;
    if (options.loginToken) {
        UILogin::placeholderToken = *options.loginToken;
    }

    InstallProtocolLookup();
    MaskComponent::Install();
    application.SetUiTickHook(
        [](double realSeconds) { platform::uikit::UIRuntime::Get().Update(realSeconds); });
    InstallGameManagerRun();

    auto& scenes = platform::scene::SceneManager::Instance();
    bool loggable = options.loggable;
    scenes.RegisterScene(kStartupScene, [loggable](platform::scene::Scene& scene) {
        auto startup = scene.CreateNode("Startup")->AddComponent<Startup>();
        startup->nextScene = kUpdateScene;
        startup->loggable = loggable;
    });
    scenes.RegisterScene(kUpdateScene, [](platform::scene::Scene& scene) {
        UpdateScene::loginScene = kLoginScene;
        scene.CreateNode("UpdateScene")->AddComponent<UpdateScene>();
    });
    scenes.RegisterScene(kLoginScene, [](platform::scene::Scene& scene) {
        scene.CreateNode("GameInit")->AddComponent<GameInit>();
    });
    scenes.RegisterScene(kMainScene, [](platform::scene::Scene& /*scene*/) {});
    scenes.LoadScene(kStartupScene);
    return true;
}

}  // namespace diceboard::app
