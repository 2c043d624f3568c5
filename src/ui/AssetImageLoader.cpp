/*
 * Gives the toolkit a loader that reads external pictures as raw bytes through the asset manager,
 * wraps them in a texture and reports the outcome to its base class.
 */
#include "ui/AssetImageLoader.h"

#include <cstdint>
#include <vector>

#include "platform/assets/AssetManager.h"
#include "platform/uikit/UIRuntime.h"

namespace diceboard {

void AssetImageLoader::Install() {
    platform::uikit::UIRuntime::Get().set_loaderFactory(
        [] { return std::make_shared<AssetImageLoader>(); });
}

void AssetImageLoader::LoadExternal() {
    auto bytes = platform::AssetManager::Instance().LoadRaw(url());
    // Each load ends in exactly one of the two callbacks, failure here or success below.
    if (!bytes) {
        onExternalLoadFailed();
        return;
    }
    // The loader keeps only the picture; nothing else holds on to the asset.
    auto texture = std::make_shared<platform::uikit::Texture>(
        std::make_shared<const std::vector<std::uint8_t>>(std::move(*bytes)), 0, 0, url());
    onExternalLoadSuccess(std::move(texture));
}

void AssetImageLoader::FreeExternal(const std::shared_ptr<platform::uikit::Texture>& texture) {
    UILoader::FreeExternal(texture);
}

}  // namespace diceboard
