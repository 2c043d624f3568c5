#pragma once

#include <any>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Delegate.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/uikit/PackageDescription.h"
#include "platform/uikit/Texture.h"

namespace diceboard::platform::uikit {

class UIObject;

enum class ResourceType { Texture, Skeleton, Audio };
// What the toolkit does with a resource when its package goes: the loader decides.
enum class DestroyMethod { Destroy, Unload, None };

// A registered UI package: its layout and the resources the toolkit asked of its loader.
// The static functions are the registry of the running toolkit.
class UIPackage : public std::enable_shared_from_this<UIPackage> {
  public:
    // Asked for a resource file of the package: name is the package's resource prefix,
    // "_" and the file's stem; extension the file's (".png", ".wav", ".asset").
    using LoadResource =
        std::function<std::any(const std::string& name, const std::string& extension,
                               ResourceType type, DestroyMethod& destroy)>;
    using CreateCallback = Delegate<void(std::shared_ptr<UIObject>)>;

    UIPackage(PackageDescription description, std::string assetNamePrefix, LoadResource load);

    // Registers a package from its layout text. A name registered already keeps its
    // first package, which is returned. Throws PackageFormatError.
    static std::shared_ptr<UIPackage> AddPackage(std::string_view descBytes,
                                                 std::string assetNamePrefix = {},
                                                 LoadResource load = {});
    // The same from a "<prefix>_fui.bytes" file; the prefix is the path without
    // "_fui.bytes". Throws PackageFormatError, also when the file cannot be read.
    static std::shared_ptr<UIPackage> AddPackageFile(const std::filesystem::path& descFile,
                                                     LoadResource load = {});
    static void RemovePackage(std::string_view name);
    static std::shared_ptr<UIPackage> GetByName(std::string_view name);

    // A new object of the component; nullptr (and an error line) when the package or the
    // component is unknown.
    static std::shared_ptr<UIObject> CreateObject(std::string_view package,
                                                  std::string_view component);
    static std::shared_ptr<UIObject> CreateObjectFromURL(std::string_view url);
    // The same, delivered to the callback on the next UI tick.
    static void CreateObjectAsync(std::string_view package, std::string_view component,
                                  CreateCallback callback);

    static std::shared_ptr<Texture> GetImageByURL(std::string_view url);
    static std::shared_ptr<const skeleton::SkeletonData> GetSkeletonByURL(std::string_view url);

    // The branch whose versions of components and pictures are preferred ("safe", "BR"...);
    // empty for none. It applies to objects created afterwards.
    static const std::string& branch();
    static void set_branch(std::string branch);

    // Texts of a language for objects created afterwards. Throws PackageFormatError.
    static void SetStringsSource(std::string_view xml);
    static void ClearStringsSource();

    const std::string& name() const { return description_.name; }
    const PackageDescription& description() const { return description_; }
    const std::string& assetNamePrefix() const { return assetNamePrefix_; }

    std::shared_ptr<UIObject> CreateObject(std::string_view component);
    std::shared_ptr<Texture> GetImage(std::string_view name);
    std::shared_ptr<const skeleton::SkeletonData> GetSkeleton(std::string_view name);
    // The sound's clip as the loader gave it; empty when it has none.
    std::any GetSound(std::string_view name);

  private:
    std::shared_ptr<UIObject> Build(const ComponentDescription& component, int depth);
    std::shared_ptr<UIObject> BuildChild(const ComponentDescription& owner,
                                         const ChildDescription& child, int depth);
    std::any LoadFile(const std::string& file, ResourceType type);
    std::string ItemURL(const std::string& reference) const;

    struct Loaded {
        std::any resource;
        DestroyMethod destroy = DestroyMethod::None;
    };

    PackageDescription description_;
    std::string assetNamePrefix_;
    LoadResource load_;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> images_;
    std::map<std::string, std::shared_ptr<const skeleton::SkeletonData>, std::less<>> skeletons_;
    std::map<std::string, Loaded, std::less<>> files_;
};

}  // namespace diceboard::platform::uikit
