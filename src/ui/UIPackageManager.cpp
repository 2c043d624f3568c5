/*
 * Fetches a package's layout text, registers it with the UI toolkit and records it under the
 * requested name. AddPackage and AddPackageAsync differ in how they wait and report failure, but
 * both end in Register, which hands the toolkit a loader that calls back into CustomLoad for
 * textures, skeletons and sounds. That loader and the pending load callbacks hold this manager by
 * raw pointer, so it must outlive them.
 */
#include "ui/UIPackageManager.h"

#include <fmt/format.h>

#include <algorithm>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"
#include "platform/uikit/PackageFormatError.h"
#include "ui/SkeletonAsset.h"

namespace diceboard {

using platform::AssetManager;
using platform::Log;
using platform::uikit::DestroyMethod;
using platform::uikit::ResourceType;
using platform::uikit::UIPackage;

namespace {

constexpr std::string_view kLayoutSuffix = "_fui.bytes";

bool EndsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

std::string_view TypeFullName(ResourceType type) {
    switch (type) {
        case ResourceType::Texture:
            return "diceboard::platform::uikit::ResourceType::Texture";
        case ResourceType::Skeleton:
            return "diceboard::platform::uikit::ResourceType::Skeleton";
        case ResourceType::Audio:
            return "diceboard::platform::uikit::ResourceType::Audio";
    }
    return "diceboard::platform::uikit::ResourceType";
}

}  // namespace

std::string UIPackageManager::PackagePath(std::string_view name) {
    // Both placeholders in the pattern are {0}, so the one argument fills them both: "Main" gives
    // "Assets/Res/UI/Main/Main".
    return fmt::format(fmt::runtime(FUI_PACKAGE_DIR), name);
}

bool UIPackageManager::Register(const std::string& name, const std::string& prefix,
                                const std::string& text) {
    std::shared_ptr<UIPackage> package;
    try {
        package =
            UIPackage::AddPackage(text, prefix,
                                  [this](const std::string& resource, const std::string& extension,
                                         ResourceType type, DestroyMethod& destroy) {
                                      return CustomLoad(resource, extension, type, destroy);
                                  });
    } catch (const platform::uikit::PackageFormatError& e) {
        Log::Errorf("[UIPackageManager] package {} is not readable: {}", name, e.what());
        return false;
    }
    // A load that finished second keeps the first registration.
    packages.emplace(name, package);
    // True even when emplace found the name taken, so a caller whose load finished second still
    // gets its done.
    return true;
}

void UIPackageManager::AddPackage(const std::string& name, std::function<void()> done) {
    if (packages.contains(name)) {
        if (done) {
            done();
        }
        return;
    }
    std::string prefix = PackagePath(name);
    // The callback owns copies of name, prefix and done, since the caller's references may be gone
    // by the time it runs.
    AssetManager::Instance().LoadTextAsync(
        prefix + std::string(kLayoutSuffix),
        [this, name, prefix, done = std::move(done)](const std::optional<std::string>& text) {
            if (!text) {
                Log::Errorf("[UIPackageManager] package {} not found at {}{}", name, prefix,
                            kLayoutSuffix);
                return;
            }
            // Register stands first in the condition so that the package is recorded even when
            // done is empty.
            if (Register(name, prefix, *text) && done) {
                done();
            }
        });
}

// The name is taken by value because the routine outlives the call: a reference parameter could
// dangle after the co_await.
platform::scene::Routine UIPackageManager::AddPackageAsync(std::string name) {
    if (packages.contains(name)) {
        co_return;
    }
    std::string prefix = PackagePath(name);
    auto request = AssetManager::Instance().LoadTextAsync(prefix + std::string(kLayoutSuffix));
    co_await platform::scene::WaitFor(request);
    std::optional<std::string> text = request->text();
    if (!text) {
        std::string error = fmt::format("[UIPackageManager] package {} not found at {}{}", name,
                                        prefix, kLayoutSuffix);
        Log::Error(error);
        throw UIPackageLoadError(error);
    }
    if (!Register(name, prefix, *text)) {
        throw UIPackageLoadError("[UIPackageManager] package " + name + " is not readable");
    }
}

void UIPackageManager::RemovePackage(std::string_view name) {
    auto it = packages.find(name);
    if (it == packages.end()) {
        return;
    }
    // The toolkit is addressed by the package's own name, which can differ from the key used here,
    // and only while it still knows that name.
    if (it->second != nullptr && UIPackage::GetByName(it->second->name()) != nullptr) {
        UIPackage::RemovePackage(it->second->name());
    }
    // The record goes even when the toolkit no longer had the package, so a later AddPackage loads
    // the name afresh.
    packages.erase(it);
}

bool UIPackageManager::IsExist(std::string_view name) const {
    return packages.find(name) != packages.end();
}

std::any UIPackageManager::CustomLoad(const std::string& name, const std::string& extension,
                                      ResourceType type, DestroyMethod& destroy) {
    // The asset manager owns what it loads; the toolkit must not free it.
    destroy = DestroyMethod::None;
    std::string assetName = name;
    // The asset path uses forward slashes, so "UI\Main\a" with extension ".png" is looked up as
    // "UI/Main/a.png".
    std::replace(assetName.begin(), assetName.end(), '\\', '/');
    std::string path = assetName + extension;
    AssetManager& assets = AssetManager::Instance();
    // A missing file gives an empty any without a log line here, unlike an unhandled kind of file
    // at the end.
    if (!assets.Contains(path)) {
        return {};
    }
    if (type == ResourceType::Texture) {
        auto bytes = assets.LoadRaw(path);
        return bytes ? std::any(AssetBytes(
                           std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes))))
                     : std::any();
    }
    // rfind from position 0 is a prefix test, so an extension that merely starts with ".asset"
    // passes too.
    if (EndsWith(assetName, "_SkeletonData") && extension.rfind(".asset", 0) == 0) {
        auto data = SkeletonAsset::Load(path);
        // Converted to a pointer to const before it is stored, because std::any_cast matches the
        // stored type exactly.
        return data ? std::any(std::shared_ptr<const platform::skeleton::SkeletonData>(data))
                    : std::any();
    }
    // Sounds are recognised by extension alone; type is not consulted and only appears in the log
    // line below.
    if (EndsWith(extension, ".mp3") || EndsWith(extension, ".wav")) {
        auto bytes = assets.LoadRaw(path);
        return bytes ? std::any(AssetBytes(
                           std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes))))
                     : std::any();
    }
    Log::Error("<---->" + assetName + "<---->" + extension + "<---->" +
               std::string(TypeFullName(type)) + "<---->");
    return {};
}

}  // namespace diceboard
