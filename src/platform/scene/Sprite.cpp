/*
 * Finds sprites through a process-wide cache that hands out one shared object per path and holds
 * for a single asset root at a time. No pixels are read here; AssetManager is only asked whether
 * the path exists.
 */
#include "platform/scene/Sprite.h"

#include <filesystem>
#include <map>
#include <set>

#include "platform/assets/AssetManager.h"
#include "platform/core/Log.h"

namespace diceboard::platform::scene {
namespace {

struct SpriteCache {
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> loaded;
    std::set<std::string, std::less<>> missing;
};

SpriteCache& Cache() {
    static SpriteCache cache;
    return cache;
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::Load(std::string_view path) {
    auto& assets = AssetManager::Instance();
    SpriteCache& cache = Cache();
    if (cache.root != assets.Root()) {
        // Another asset root holds other files.
        cache = SpriteCache{assets.Root(), {}, {}};
    }
    if (auto it = cache.loaded.find(path); it != cache.loaded.end()) {
        return it->second;
    }
    if (!assets.Contains(path)) {
        // emplace reports whether the path is new to the set, so a missing image is logged once
        // while later calls still ask the assets again.
        if (cache.missing.emplace(path).second) {
            Log::Errorf("[Assets] {}: no such image", path);
        }
        return nullptr;
    }
    auto sprite = std::make_shared<const Sprite>(std::string(path));
    cache.loaded.emplace(std::string(path), sprite);
    return sprite;
}

}  // namespace diceboard::platform::scene
