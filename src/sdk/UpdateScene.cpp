// The update scene: resource update, server configuration, the wait for the remote switch.
#include "sdk/UpdateScene.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

#include "shell/ServerConfig.h"
#include "platform/app/Application.h"
#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/http/HttpClient.h"
#include "platform/scene/SceneManager.h"
#include "platform/settings/StoredSettings.h"
#include "sdk/MyVostrelClientListener.h"
#include "sdk/StatSDK.h"
#include "sdk/VostrelInit.h"
#include "shell/MessageBox.h"
#include "shell/ServerDefine.h"
#include "shell/ServerIndex.h"
#include "shell/Startup.h"

namespace diceboard {

using platform::Log;

namespace {

constexpr const char* kTitle = "提示";

// Divides by 1024 until the value is below 1024 or the unit is GB, so 1536 gives "1.50KB" and 2048
// GB stays "2048.00GB". Plain bytes are printed as a whole number.
std::string ReadableSize(std::int64_t bytes) {
    const char* units[] = {"B", "KB", "MB", "GB"};
    double size = static_cast<double>(bytes);
    int unit = 0;
    while (size >= 1024 && unit < 3) {
        size /= 1024;
        ++unit;
    }
    return unit == 0 ? fmt::format("{}{}", bytes, units[0])
                     : fmt::format("{:.2f}{}", size, units[unit]);
}

// Dotted version parts; none when a part is not a number.
std::optional<std::vector<long>> VersionParts(const std::string& text) {
    std::vector<long> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t dot = text.find('.', start);
        std::string_view part(text.data() + start,
                              (dot == std::string::npos ? text.size() : dot) - start);
        long value = 0;
        auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops at the first character it cannot use, so the end check refuses "2a". An
        // empty part, as in "1..2" or after a trailing dot, is refused as well, and so is a
        // negative number.
        if (part.empty() || ec != std::errc() || end != part.data() + part.size() || value < 0) {
            return std::nullopt;
        }
        parts.push_back(value);
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    // Longer versions are refused instead of cut, as cutting could make two different versions
    // equal. Shorter ones are filled with zeros, so "1.2" compares as 1.2.0.0.
    if (parts.size() > 4) {
        return std::nullopt;
    }
    parts.resize(4, 0);
    return parts;
}

}  // namespace

// Parts are compared as numbers from left to right, so "1.10" is newer than "1.9". If either text
// cannot be read the answer is false, and no update is offered on a malformed version.
bool UpdateScene::IsNewerVersion(const std::string& version, const std::string& current) {
    auto a = VersionParts(version);
    auto b = VersionParts(current);
    return a && b && *a > *b;
}

void UpdateScene::Start() {
    packageVersionText = "Package Version: " + Startup::packageVersion;
    resVersionText = "Res Version: " + platform::AssetManager::Instance().manifestVersion();
    message.clear();
    progress = 0;
    StartUpdate();
}

// Also the entry point for a retry after a failed version check. Both branches lead to
// GetServerConfigs(), the second only once the resources are dealt with.
void UpdateScene::StartUpdate() {
    if (skipUpdate) {
        GetServerConfigs();
    } else {
        StartCoroutine(ResourceUpdate());
    }
}

// Runs as a coroutine: it refreshes the version list, asks for the download size, gets the
// player's consent if there is something to fetch, downloads, then moves on to the server
// configuration. Each co_await lets frames go on while the work is pending.
platform::scene::Routine UpdateScene::ResourceUpdate() {
    auto& assets = platform::AssetManager::Instance();
    message = "更新版本信息...";
    progress = 0;
    auto update = assets.UpdateVersions("Res");
    co_await platform::scene::WaitFor(update);
    if (!update->ok()) {
        // The box can outlive the scene, so its callback holds only a weak reference. A retry
        // starts a new coroutine through StartUpdate(), and this one ends here.
        std::weak_ptr<Component> weak = weak_from_this();
        MessageBox::Show(
            kTitle, "更新版本信息失败，请检测网络链接后重试",
            [weak](bool ok) {
                auto self = std::static_pointer_cast<UpdateScene>(weak.lock());
                if (!ok) {
                    platform::app::Application::Instance().Quit();
                } else if (self) {
                    self->StartUpdate();
                }
            },
            "重试", "退出");
        co_return;
    }
    message = "更新版本信息...";
    progress = 1;
    std::vector<std::string> groups{"Preload", "Bundled", "UI",    "DB",
                                    "Auto",    "3rd",     "Atlas", "Font"};
    auto size = assets.GetDownloadSize(groups);
    co_await platform::scene::WaitFor(size);
    Log::Infof("[Update] Download Size: {}", size->size);
    if (size->size > 0) {
        auto box = MessageBox::Show(
            kTitle, fmt::format("发现内容更新，总计需要下载 {0} 内容", ReadableSize(size->size)),
            [](bool ok) {
                if (!ok) {
                    platform::app::Application::Instance().Quit();
                }
            },
            "下载", "退出");
        co_await platform::scene::WaitFor(box);
        // The callback asks the application to quit, but this coroutine would still resume;
        // returning here keeps it from starting the download.
        if (!box->ok) {
            co_return;
        }
        auto download = assets.Download(groups);
        co_await platform::scene::WaitFor(download);
    }
    // Read again because the update may have changed the manifest since Start() first showed its
    // version.
    resVersionText = "Res Version: " + assets.manifestVersion();
    Log::Info("[Update] Res Version: " + assets.manifestVersion());
    message = "更新完成";
    progress = 1;
    GetServerConfigs();
}

// Asks for the area list without blocking; the answer arrives in OnGetServerConfig(). The body
// size is capped at ServerConfig::kMaxBytes. ShowConfigError() calls this again on a retry.
void UpdateScene::GetServerConfigs() {
    std::weak_ptr<Component> weak = weak_from_this();
    platform::http::HttpOptions options;
    options.max_body = ServerConfig::kMaxBytes;
    platform::http::HttpClient::Get(
        ServerDefine::AreaList, {{"User-Agent", ServerDefine::UserAgent()}},
        [weak](const auto&, const platform::http::HttpResponse& answer) {
            // A destroyed component can still be kept alive by another reference, so a successful
            // lock is not enough and IsDestroyed() is checked too.
            if (auto self = std::static_pointer_cast<UpdateScene>(weak.lock());
                self && !self->IsDestroyed()) {
                self->OnGetServerConfig(answer);
            }
        },
        options);
}

// Checks for a reply, then the status, then the content. Any failure goes to ShowConfigError() and
// returns before the server list or the flags are touched, so a retry starts from unchanged state.
void UpdateScene::OnGetServerConfig(const platform::http::HttpResponse& answer) {
    const std::string& appVersion = platform::app::Application::Instance().version();
    Log::Infof("[Update] GetServerConfig, HttpCode:{} {} Version:{}", answer.status, answer.body,
               appVersion);
    if (!answer.Replied()) {
        ShowConfigError(answer.error);
        return;
    }
    if (answer.status != 200) {
        ShowConfigError(fmt::format("HTTP status {}", answer.status));
        return;
    }
    ServerConfig config;
    try {
        config = ServerConfig::Parse(answer.body, appVersion);
    } catch (const ServerConfigError& e) {
        ShowConfigError(e.what());
        return;
    }
    ServerInfo = config.servers;
    ServerIndex::Release = config.release;
    ServerIndex::Preview = config.review;
    if (config.package) {
        CheckNewPackage(*config.package);
    }
    auto& settings = platform::settings::StoredSettings::Instance();
    loginFlag = settings.GetInt("loginFlag", 0);
    // Only a stored 1 is kept, and it ends the wait on the first Update(). A 2 left by an earlier
    // run becomes 0, meaning no answer yet, so the plug-in is given its time again.
    if (loginFlag != 1) {
        loginFlag = 0;
    }
    Log::Infof("[SDK] default login Flag: {}", loginFlag);
    // The setter is installed after the default is loaded and before the plug-in starts. A report
    // made during Init() thus reaches loginFlag and is not overwritten by the stored value.
    MyVostrelClientListener::setLoginFlag = [](int flag) { loginFlag = flag; };
    VostrelInit::Init([](const auto&) {}, [](const auto&) {});
    sdkWaitTime = 0;
    // From here Update() counts the wait. The progress bar is measured in seconds, from 0 to
    // sdkTimeout.
    sdkWaiting = true;
    progress = 0;
    progressMax = sdkTimeout;
    StatSDK::Instance().Event("Version_GetServerConfig");
}

// The cause goes to the log only, while the player sees a general message. A retry fetches the
// configuration again without repeating the resource update.
void UpdateScene::ShowConfigError(const std::string& why) {
    Log::Error("[Update] the server configuration cannot be read: " + why);
    std::weak_ptr<Component> weak = weak_from_this();
    MessageBox::Show(
        kTitle, "获取服务器配置失败，请检测网络链接后重试",
        [weak](bool ok) {
            auto self = std::static_pointer_cast<UpdateScene>(weak.lock());
            if (!ok) {
                platform::app::Application::Instance().Quit();
            } else if (self && !self->IsDestroyed()) {
                self->GetServerConfigs();
            }
        },
        "重试", "退出");
}

// Looks up this application's own entry by its identifier. A missing entry, version or url means
// there is nothing to offer. A newer package is only recorded in the two fields; the caller
// carries on with the login flow.
void UpdateScene::CheckNewPackage(const ServerTable& package) {
    auto entry = package.Table(platform::app::Application::Instance().identifier());
    if (entry == nullptr) {
        return;
    }
    std::string version = entry->Text("version").value_or("");
    std::string url = entry->Text("url").value_or("");
    if (version.empty() || url.empty()) {
        return;
    }
    if (IsNewerVersion(version, platform::app::Application::Instance().version())) {
        newPackageVersion = version;
        newPackageUrl = url;
        Log::Info("[Update] New Version");
    }
}

void UpdateScene::Update() {
    if (!sdkWaiting) {
        return;
    }
    // The game manager's time scale does not exist yet; the wait is in real seconds.
    sdkWaitTime += platform::app::Application::Instance().unscaledDeltaTime();
    progress = sdkWaitTime;
    // Only a 1 ends the wait early. A 2, the switch reported as off, leaves it running until the
    // timeout, so a later 1 can still be taken.
    if (sdkWaitTime >= sdkTimeout || loginFlag == 1) {
        EndWait();
    }
}

void UpdateScene::EndWait() {
    // Cleared first so that Update() does not come here again on the next frame and load the login
    // scene twice.
    sdkWaiting = false;
    progress = progressMax;
    StatSDK::Instance().Event("Version_Complete");
    // No answer in time counts as off. This 2 is set in memory only; the stored "loginFlag" is
    // left as it was.
    if (loginFlag == 0) {
        loginFlag = 2;
    }
    platform::scene::SceneManager::Instance().LoadSceneAsync(loginScene);
}

void UpdateScene::Quit() {
    platform::app::Application::Instance().Quit();
}

// Message boxes do not belong to this component, so they are closed here explicitly when the scene
// goes.
void UpdateScene::OnDestroy() {
    MessageBox::CloseAll();
    MessageBox::Dispose();
    assets.clear();
}

}  // namespace diceboard
