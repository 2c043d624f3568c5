/*
 * Turns relative asset paths into files below one root and reads them whole into memory.
 * Synchronous loads go through ReadFile, which first has Resolve check the path. Asynchronous
 * loads and bundle operations hand back a shared object at once and post the work to the
 * application, so their results are filled in only when that work runs. Bundle operations take
 * their results from bundles_ and transfer nothing.
 */
#include "platform/assets/AssetManager.h"

#include <fstream>
#include <iterator>
#include <system_error>

#include "platform/app/Application.h"
#include "platform/core/Log.h"

namespace diceboard::platform {

AssetManager& AssetManager::Instance() {
    static AssetManager* manager = new AssetManager();  // lives for the whole process
    return *manager;
}

void AssetManager::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
}

std::optional<std::filesystem::path> AssetManager::Resolve(std::string_view path) const {
    auto refuse = [&](std::string_view why) -> std::optional<std::filesystem::path> {
        Log::Errorf("[AssetManager] refused asset path \"{}\": {}", path, why);
        return std::nullopt;
    };
    if (path.empty()) {
        return refuse("empty");
    }
    // The system's file calls end a name at the first NUL, so the name opened would be shorter
    // than the one checked and logged here.
    if (path.find('\0') != std::string_view::npos) {
        return refuse("contains a NUL byte");
    }
    std::filesystem::path relative(path);
    // Joining a rooted path with operator/ would discard root_ and give the path itself, so these
    // are refused before the join.
    if (relative.is_absolute() || relative.has_root_name() || relative.has_root_directory()) {
        return refuse("absolute");
    }
    // Compares whole components, so "a..b" passes while "a/../b" is refused even though it would
    // stay below the root. This must come before lexically_normal, which folds such pairs away.
    for (const auto& part : relative) {
        if (part == "..") {
            return refuse("leaves the asset root");
        }
    }
    return root_ / relative.lexically_normal();
}

bool AssetManager::Contains(std::string_view path) const {
    auto file = Resolve(path);
    std::error_code ec;
    return file && std::filesystem::is_regular_file(*file, ec);
}

std::optional<std::vector<std::uint8_t>> AssetManager::ReadFile(std::string_view path) const {
    auto file = Resolve(path);
    if (!file) {
        return std::nullopt;
    }
    std::error_code ec;
    // The error_code overload reports a failure instead of throwing. A missing file returns
    // without a log line; a folder or device gets one.
    auto status = std::filesystem::status(*file, ec);
    if (!std::filesystem::exists(status)) {
        return std::nullopt;
    }
    if (!std::filesystem::is_regular_file(status)) {
        Log::Errorf("[AssetManager] \"{}\" is not a file", path);
        return std::nullopt;
    }
    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        Log::Errorf("[AssetManager] cannot read \"{}\"", path);
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        Log::Errorf("[AssetManager] read error in \"{}\"", path);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::vector<std::uint8_t>> AssetManager::LoadRaw(std::string_view path) {
    return ReadFile(path);
}

std::optional<std::string> AssetManager::LoadText(std::string_view path) {
    auto bytes = ReadFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> AssetManager::LoadXml(std::string_view path) {
    return LoadText(path);
}

std::shared_ptr<AssetRequest> AssetManager::LoadRawAsync(std::string_view path,
                                                         BytesCallback done) {
    auto request = std::make_shared<AssetRequest>(std::string(path));
    // The lambda shares ownership of the request, so the caller may drop the returned pointer. The
    // path is read from the request because `path` is only a view and may be gone by then. Bytes
    // are stored before Complete(), and the callback runs last.
    app::Application::Instance().PostCompletion([this, request, done = std::move(done)] {
        request->bytes = ReadFile(request->path());
        request->Complete();
        if (done) {
            done(request->bytes);
        }
    });
    return request;
}

std::shared_ptr<AssetRequest> AssetManager::LoadTextAsync(std::string_view path,
                                                          TextCallback done) {
    // This wrapper is never an empty function, so LoadRawAsync always calls it and `done` has to
    // be tested here.
    return LoadRawAsync(path, [done = std::move(done)](const auto& bytes) {
        if (!done) {
            return;
        }
        if (!bytes) {
            done(std::nullopt);
            return;
        }
        done(std::string(bytes->begin(), bytes->end()));
    });
}

void AssetManager::SetAddressing(LoadMode mode, std::vector<std::string> keys) {
    mode_ = mode;
    keys_ = std::move(keys);
}

std::string AssetManager::Address(std::string_view path) const {
    if (mode_ == LoadMode::LoadByCustom) {
        return std::string(path);
    }
    for (const auto& key : keys_) {
        // An empty key would be found in every path, so it is skipped. Others match anywhere: with
        // key "Res/UI", "Assets/Res/UI/Main.xml" becomes "Main.xml" by name and "Main" without
        // extension.
        if (!key.empty() && path.find(key) != std::string_view::npos) {
            std::filesystem::path p(path);
            return mode_ == LoadMode::LoadByName ? p.filename().string() : p.stem().string();
        }
    }
    return std::string(path);
}

std::filesystem::path AssetManager::downloadDataPath() const {
    return app::Application::Instance().persistentDataPath() / "Download";
}

void AssetManager::SetAssetBundleDecryptKey(std::string key) {
    if (key.size() != 16) {
        // A key of the wrong length leaves the earlier one in place, and only its length is
        // logged.
        Log::Errorf("[AssetManager] the bundle key must have 16 characters, not {}", key.size());
        return;
    }
    decryptKey_ = std::move(key);
}

void AssetManager::Info(std::string_view text) const {
    if (loggable_) {
        Log::Info(text);
    }
}

// Runs `work` before Complete(), so error and size are set by then. The work reads bundles_ when
// it runs, not when it is posted, so a ConfigureBundles or Reset in between changes the result.
std::shared_ptr<BundleOperation> AssetManager::Finish(std::function<void(BundleOperation&)> work) {
    auto op = std::make_shared<BundleOperation>();
    app::Application::Instance().PostCompletion([op, work = std::move(work)] {
        work(*op);
        op->Complete();
    });
    return op;
}

std::shared_ptr<BundleOperation> AssetManager::Initialize() {
    return Finish([this](BundleOperation& op) {
        op.error = bundles_.initializeError;
        initialized_ = op.ok();
        Info(op.ok() ? "[AssetManager] initialized" : "[AssetManager] initialize failed");
    });
}

std::shared_ptr<BundleOperation> AssetManager::UpdateVersions(std::string_view name) {
    return Finish([this, name = std::string(name)](BundleOperation& op) {
        op.error = bundles_.updateError;
        Info(fmt::format("[AssetManager] update versions {}: {}", name, op.ok() ? "ok" : op.error));
    });
}

std::shared_ptr<BundleOperation> AssetManager::GetDownloadSize(std::vector<std::string> groups) {
    return Finish([this, groups = std::move(groups)](BundleOperation& op) {
        op.size = groups.empty() ? 0 : bundles_.downloadSize;
    });
}

std::shared_ptr<BundleOperation> AssetManager::Download(std::vector<std::string> groups) {
    return Finish([this, groups = std::move(groups)](BundleOperation& op) {
        // The size is taken before it is cleared: with 500 bytes configured, this operation
        // reports 500 and a later GetDownloadSize reports 0. An empty group list reports 0 and
        // changes nothing.
        op.size = groups.empty() ? 0 : bundles_.downloadSize;
        if (!groups.empty()) {
            bundles_.downloadSize = 0;
            if (!bundles_.newManifestVersion.empty()) {
                manifestVersion_ = bundles_.newManifestVersion;
            }
        }
    });
}

void AssetManager::Reset() {
    root_ = ".";
    mode_ = LoadMode::LoadByCustom;
    keys_.clear();
    initialized_ = false;
    loggable_ = true;
    manifestVersion_.assign(1, '0');
    decryptKey_.clear();
    bundles_ = {};
}

}  // namespace diceboard::platform
