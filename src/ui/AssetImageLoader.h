#pragma once

#include <memory>

#include "platform/uikit/UILoader.h"

namespace diceboard {

// The toolkit's loader class for every image loader of the interface: a location that
// is not a package address ("ui://...") is an asset path, loaded through the asset
// manager (the picture is the file's bytes headless).
class AssetImageLoader : public platform::uikit::UILoader {
  public:
    AssetImageLoader() = default;

    // Makes it the loader class of the running toolkit.
    static void Install();

  protected:
    void LoadExternal() override;
    void FreeExternal(const std::shared_ptr<platform::uikit::Texture>& texture) override;
};

}  // namespace diceboard
