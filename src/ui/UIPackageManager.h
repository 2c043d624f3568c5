#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Routine.h"
#include "platform/uikit/UIPackage.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// A package layout that could not be loaded or read; ends a routine awaiting the package.
class UIPackageLoadError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Loads UI packages by name through the asset manager, registers them with the UI
// toolkit and answers the toolkit's requests for their resources. Packages stay
// registered across runs.
//
// Headless, the engine's textures and audio clips are the files' bytes
// (AssetBytes); skeleton data is parsed (SkeletonAsset).
class UIPackageManager : public SingletonTemplate<UIPackageManager>, public I_Manager {
  public:
    using AssetBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

    UIPackageManager() = default;

    // A package P is described by FUI_PACKAGE_DIR with P filled in, + "_fui.bytes".
    static constexpr std::string_view FUI_PACKAGE_DIR = "Assets/Res/UI/{0}/{0}";
    static std::string PackagePath(std::string_view name);

    // Package name to the registered package; the first registration of a name stays.
    std::map<std::string, std::shared_ptr<platform::uikit::UIPackage>, std::less<>> packages;

    void Init() override {}
    void Dispose() override {}

    // Loads and registers the package on a later frame, then runs done. A registered
    // name runs done at once. A layout that cannot be loaded is logged; done does not run.
    void AddPackage(const std::string& name, std::function<void()> done = {});
    // The same for routines: co_await it; it ends once the package is registered. A layout
    // that cannot be loaded throws UIPackageLoadError into the awaiting routine, which the
    // routine scheduler logs and ends.
    platform::scene::Routine AddPackageAsync(std::string name);
    void RemovePackage(std::string_view name);
    bool IsExist(std::string_view name) const;

    // The resource loader handed to the toolkit with every package.
    std::any CustomLoad(const std::string& name, const std::string& extension,
                        platform::uikit::ResourceType type,
                        platform::uikit::DestroyMethod& destroy);

  private:
    // Registers the layout text; false (logged) when the toolkit refuses it.
    bool Register(const std::string& name, const std::string& prefix, const std::string& text);
};

}  // namespace diceboard
