#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets/AssetRequest.h"

namespace diceboard::platform {

// How assets in the folders named by the addressing keys are addressed.
enum class LoadMode { LoadByName = 0, LoadByNameWithoutExtension = 1, LoadByCustom = 2 };

// The asset manager: files below one asset root, addressed by relative paths
// such as "Assets/Res/DB/BuildingDB.bytes". Paths are checked: empty,
// absolute and ".." paths are refused with an error in the log. A missing file
// is std::nullopt. Asynchronous loads complete on the main thread on a later
// frame (Application::RunFrame). The bundle operations stand in for the
// downloadable bundles: nothing to download unless configured otherwise.
// Main thread only.
class AssetManager {
  public:
    using BytesCallback = std::function<void(const std::optional<std::vector<std::uint8_t>>&)>;
    using TextCallback = std::function<void(const std::optional<std::string>&)>;

    static AssetManager& Instance();

    void SetRoot(std::filesystem::path root);
    const std::filesystem::path& Root() const { return root_; }

    // The file below the root for `path`; std::nullopt (logged) when refused.
    std::optional<std::filesystem::path> Resolve(std::string_view path) const;
    // True when `path` names a file below the root.
    bool Contains(std::string_view path) const;

    std::optional<std::vector<std::uint8_t>> LoadRaw(std::string_view path);
    std::optional<std::string> LoadText(std::string_view path);
    // XML text (language strings, UI layouts); the caller parses it.
    std::optional<std::string> LoadXml(std::string_view path);

    std::shared_ptr<AssetRequest> LoadRawAsync(std::string_view path, BytesCallback done = {});
    std::shared_ptr<AssetRequest> LoadTextAsync(std::string_view path, TextCallback done = {});

    // ---- addressing --------------------------------------------------------
    // Paths that contain one of `keys` are addressed by file name (with or
    // without extension by `mode`); others, and all under LoadByCustom, by path.
    void SetAddressing(LoadMode mode, std::vector<std::string> keys);
    std::string Address(std::string_view path) const;

    // ---- bundles -----------------------------------------------------------
    std::shared_ptr<BundleOperation> Initialize();
    bool isInitialized() const { return initialized_; }
    const std::string& version() const { return version_; }
    const std::string& manifestVersion() const { return manifestVersion_; }
    // Where downloaded bundles go, and where the shipped ones are.
    std::filesystem::path downloadDataPath() const;
    std::filesystem::path bundledDataPath() const { return root_; }
    bool loggable() const { return loggable_; }
    void set_loggable(bool on) { loggable_ = on; }
    // The bundles' 16-character decryption key; kept in memory only.
    void SetAssetBundleDecryptKey(std::string key);
    bool hasDecryptKey() const { return !decryptKey_.empty(); }

    // Updates the version manifests named `name`.
    std::shared_ptr<BundleOperation> UpdateVersions(std::string_view name);
    // The bytes still to download for the groups.
    std::shared_ptr<BundleOperation> GetDownloadSize(std::vector<std::string> groups);
    // Downloads the groups; afterwards nothing is left to download.
    std::shared_ptr<BundleOperation> Download(std::vector<std::string> groups);

    // Test configuration of the stand-in: what the update and the download report.
    struct BundleConfig {
        std::string initializeError;
        std::string updateError;
        std::int64_t downloadSize = 0;
        std::string newManifestVersion;  // after a download; empty: unchanged
    };
    void ConfigureBundles(BundleConfig config) { bundles_ = std::move(config); }
    // Back to the defaults (root ".", no addressing, stand-in defaults).
    void Reset();

  private:
    AssetManager() = default;

    std::optional<std::vector<std::uint8_t>> ReadFile(std::string_view path) const;
    void Info(std::string_view text) const;
    std::shared_ptr<BundleOperation> Finish(std::function<void(BundleOperation&)> work);

    std::filesystem::path root_ = ".";
    LoadMode mode_ = LoadMode::LoadByCustom;
    std::vector<std::string> keys_;
    bool initialized_ = false;
    bool loggable_ = true;
    std::string version_ = "1.0.0";
    std::string manifestVersion_ = "0";
    std::string decryptKey_;
    BundleConfig bundles_;
};

}  // namespace diceboard::platform
