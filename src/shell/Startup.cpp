/*
 * Runs the startup sequence as a coroutine: it configures the asset manager, reports the first
 * activation step, waits for asset initialisation and loads the next scene. Key, logging and
 * addressing are all set before Initialize is called.
 */
#include "shell/Startup.h"

#include <memory>
#include <string>

#include "platform/app/Application.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/scene/Node.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "shell/DeviceUtil.h"
#include "shell/Logger.h"
#include "shell/ServerDefine.h"

namespace diceboard {

using platform::AssetManager;
using platform::Log;

std::string Startup::BuildBundleKey(std::string_view identifier, std::string_view suffix) {
    constexpr std::size_t kLength = 16;
    std::string source = std::string(identifier) + std::string(suffix);
    if (source.empty()) {
        // The loop below grows the key by source, so an empty source would never end it.
        source.assign(1, '0');
    }
    if (source.size() >= kLength) {
        // Keeps the tail, where the suffix sits: of 20 characters the first 4 are dropped.
        return source.substr(source.size() - kLength);
    }
    std::string key;
    // Repeats a short source and cuts the surplus: \"abcdef\" grows to 6, 12, then 18 characters
    // and is cut to \"abcdefabcdefabcd\".
    while (key.size() < kLength) {
        key += source;
    }
    key.resize(kLength);
    return key;
}

void Startup::PostActiveStep1() {
    platform::http::HttpFields fields{{"step", "1"},
                                      {"imei", DeviceUtil::DeviceIdentifier()},
                                      {"model", DeviceUtil::DeviceModel()}};
    // The empty callback ignores the reply, so startup does not depend on it.
    // ServerDefine::SetHost must have run earlier, or the URL is empty.
    platform::http::HttpClient::PostForm(ServerDefine::ActiveUrl, fields,
                                         {{"User-Agent", ServerDefine::UserAgent()}},
                                         [](const auto&, const auto&) {});
}

void Startup::Start() {
    StartCoroutine(Run());
}

platform::scene::Routine Startup::Run() {
    auto& app = platform::app::Application::Instance();
    auto& assets = AssetManager::Instance();
    if (bundleKeySuffix.empty()) {
        Log::Warning("[Startup] no bundle key suffix is set; the key is built without one");
    }
    assets.SetAssetBundleDecryptKey(BuildBundleKey(app.identifier(), bundleKeySuffix));
    PostActiveStep1();
    platform::settings::StoredSettings::Instance().SetString("TimeFlag",
                                                             std::to_string(app.LocalNowTicks()));
    if (packageVersion.empty()) {
        // A version set beforehand wins over the application's own.
        packageVersion = app.version();
    }
    Logger::Loggable = loggable;
    assets.set_loggable(loggable);
    assets.SetAddressing(loadMode, keys);
    if (auto self = node()) {
        // Keeps this node through the scene load at the end of the routine.
        self->DontDestroyOnLoad();
    }
    auto init = assets.Initialize();
    co_await platform::scene::WaitFor(init);
    if (!init->ok()) {
        // Written through Log, not Logger, so it does not depend on loggable. A failure does not
        // stop the routine; the next scene is loaded either way.
        Log::Error("[Startup] asset manager initialisation failed: " + init->error);
    } else {
        Log::Info("[Startup] asset manager initialised");
    }
    Logger::I("[Startup] version {0}, manifest {1}, data {2} and {3}", assets.version(),
              assets.manifestVersion(), assets.downloadDataPath().string(),
              assets.bundledDataPath().string());
    platform::scene::SceneManager::Instance().LoadScene(nextScene);
}

}  // namespace diceboard
