/*
 * Turns the start options into process-wide state, then registers the client's scenes and loads
 * the first. CheckBootOptions only reads and returns the first problem as text, while Boot parses
 * the switch and sets the host itself and gives up at the first failure, before a scene is
 * registered. The order in Boot matters: the settings store is opened before the earlier account
 * is looked up in it, and the device identifier is settled before the login identity that may
 * build on it. After that, the scenes are linked by name, with Startup told of Update and the
 * update scene told of Login.
 */
#include "app/Boot.h"

#include <algorithm>
#include <system_error>

#include "net/ProtocolLookup.h"
#include "platform/app/Application.h"
#include "platform/app/InstallationId.h"
#include "platform/app/LoginIdentity.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/core/TerminalText.h"
#include "platform/http/Url.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "platform/uikit/UIRuntime.h"
#include "sdk/VostrelEditorOptions.h"
#include "sdk/VostrelSDK.h"
#include "game/GameInit.h"
#include "shell/ServerDefine.h"
#include "shell/Startup.h"
#include "sdk/UpdateScene.h"
#include "views/MaskComponent.h"
#include "windows/login/UILogin.h"

namespace diceboard {
void InstallGameManagerRun();
}

namespace diceboard::app {

using platform::Log;

namespace {

// Url::Parse alone decides whether the host is usable; the code after it only looks for the most
// fitting reason to report. An empty result means usable.
std::string CheckWebHost(std::string_view host) {
    const std::string prefix = "--web-host " + platform::TerminalText(host) + ": ";
    if (!host.starts_with("http://") && !host.starts_with("https://")) {
        return prefix + "not an http:// or https:// URL";
    }
    if (platform::http::Url::Parse(host)) {
        return {};
    }
    // Say which part is wrong.
    std::string_view authority = host.substr(host.find("://") + 3);
    authority = authority.substr(0, authority.find_first_of("/?#"));
    if (authority.find('@') != std::string_view::npos) {
        return prefix + "user names and passwords are not supported";
    }
    std::string_view name = authority;
    std::string_view port;
    // An IPv6 literal holds colons of its own, so the port is what follows the bracket:
    // "[::1]:99999" splits into "[::1]" and ":99999". Without a closing bracket the whole
    // authority counts as the name and the port stays empty.
    if (authority.starts_with('[')) {
        std::size_t close = authority.find(']');
        name = authority.substr(0, close == std::string_view::npos ? authority.size() : close + 1);
        port = authority.substr(name.size());
    } else if (std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
        name = authority.substr(0, colon);
        // The port keeps its colon, so "host:70000" gives ":70000", and an empty port means that
        // no colon was there.
        port = authority.substr(colon);
    }
    if (name.empty() || name == "[]") {
        return prefix + "no host name";
    }
    const auto odd = [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and count as a control byte
        // without this cast.
        auto byte = static_cast<unsigned char>(c);
        return byte <= 0x20 || byte == 0x7f;
    };
    if (std::any_of(host.begin(), host.end(), odd)) {
        return prefix + "a space or control byte, which no URL holds";
    }
    // Bracketed names skip this test, since brackets and colons are not in the set.
    if (!name.starts_with('[') &&
        name.find_first_not_of(
            "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-._") !=
            std::string_view::npos) {
        return prefix + "the host name holds a byte no host name holds (letters, digits, '-', "
                        "'.' and '_' only)";
    }
    // A lone ":" has no number to complain about and falls through to the general message.
    if (!port.empty() && port != ":") {
        return prefix + "the port must be a number from 1 to 65535";
    }
    return prefix + "not a usable URL";
}

// The account a nameless login of this installation already used, the prefix and its
// invite code or device identifier: it stays the installation's account.
std::string EarlierAccount(const std::string& deviceId) {
    // Reads the stored settings, so Boot must have opened them before it calls this.
    const auto& settings = platform::settings::StoredSettings::Instance();
    const std::string stored = settings.GetString("openid");
    const std::string prefix = platform::app::LoginIdentity::kPrefix;
    for (const std::string& code : {settings.GetString("inviteCode"), deviceId}) {
        // An empty code is skipped, because otherwise a stored value of just the prefix would
        // match it. With the invite code "abc", only the prefix followed by exactly "abc" matches;
        // after that the device identifier gets its turn.
        if (!code.empty() && stored == prefix + code) {
            return stored;
        }
    }
    return {};
}

}  // namespace

// Changes no state and stops at the first problem, in the order web host, switch, asset folders.
// Boot does not call it, so a caller that wants the folders tested with a clear message has to
// call it first.
std::string CheckBootOptions(const BootOptions& options) {
    if (std::string error = CheckWebHost(options.webHost); !error.empty()) {
        return error;
    }
    if (!VostrelEditorOptions::Parse(options.sdkSwitch)) {
        return "--sdk-switch " + options.sdkSwitch +
               ": not readable (default, on, never, or a list such as 1.5:off,8:on)";
    }
    for (const char* folder : kAssetFolders) {
        // With an error code, a path that cannot be examined counts as a missing folder instead of
        // throwing.
        std::error_code ec;
        if (!std::filesystem::is_directory(options.assetRoot / folder, ec)) {
            return "--assets " + options.assetRoot.string() + ": no " + folder +
                   " folder there (the asset root is the folder that holds Assets/Res)";
        }
    }
    return {};
}

bool Boot(const BootOptions& options) {
    // Parsed before anything is set, so an unreadable switch leaves the process as it was.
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
    application.set_persistentDataPath(options.dataDir);
    auto& settings = platform::settings::StoredSettings::Instance();
    // Must come before EarlierAccount below, which looks for the stored account here.
    settings.Open(options.dataDir / "settings.dat");
    // Without one given, the installation's own, so that two installations are two
    // players.
    std::string deviceId = options.deviceId;
    if (deviceId.empty()) {
        auto kept = platform::app::InstallationId::LoadOrCreate(options.dataDir);
        if (!kept) {
            return false;  // logged, naming the file
        }
        deviceId = *kept;
    }
    application.set_deviceUniqueIdentifier(deviceId);
    application.set_deviceModel(options.deviceModel);
    // The plug-in's stand-in hands out this installation's code, as a phone's plug-in
    // does, not one code for every installation.
    switchOptions->inviteCode = deviceId;
    // The earlier account is worked out from the final device identifier, whether it was given or
    // loaded, so this cannot move above that choice.
    auto identity =
        platform::app::LoginIdentity::LoadOrCreate(options.dataDir, EarlierAccount(deviceId));
    if (!identity) {
        return false;  // logged, naming the file
    }
    UILogin::installationAccount = std::move(*identity);
    platform::AssetManager::Instance().SetRoot(options.assetRoot);
    // Handed over only now, because the invite code was filled in after parsing.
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
    // Copied into a local so that the scene's lambda holds its own value; a captured reference to
    // the options could outlive the caller's object.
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
    // The main scene holds the board camera; the board itself is built under the game
    // manager's main layer once the scene has loaded.
    scenes.RegisterScene(kMainScene, [](platform::scene::Scene& scene) {
        scene.CreateNode("Main Camera")->AddComponent<platform::scene::Camera>();
    });
    // Comes last, so that the scenes named as successors are registered before the first one can
    // ask for them.
    scenes.LoadScene(kStartupScene);
    // True means that the start has been set going, not that the login has been reached.
    return true;
}

}  // namespace diceboard::app
