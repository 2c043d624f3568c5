#pragma once

#include <memory>
#include <string>

#include "platform/uikit/Texture.h"
#include "platform/uikit/UIObject.h"

namespace diceboard::platform::uikit {

// Shows a picture given by address: "ui://Pkg/Item" for a picture of a package, anything
// else is an external location that LoadExternal() fetches. An application installs its
// own loader class (UIRuntime::set_loaderFactory) to load external pictures; it reports
// with onExternalLoadSuccess or onExternalLoadFailed.
class UILoader : public UIObject {
  public:
    UILoader() : UIObject(ObjectKind::Loader) {}

    const std::string& url() const { return url_; }
    void set_url(std::string url);

    // The picture shown; nullptr while empty (no address, or it could not be loaded).
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    // Shows a picture obtained elsewhere (a downloaded one); the address is cleared.
    void set_texture(std::shared_ptr<Texture> texture);
    // The last load failed.
    bool loadFailed() const { return failed_; }

    void Dispose() override;

  protected:
    virtual void LoadExternal();
    virtual void FreeExternal(const std::shared_ptr<Texture>& texture);
    void onExternalLoadSuccess(std::shared_ptr<Texture> texture);
    void onExternalLoadFailed();

  private:
    void ClearContent();

    std::string url_;
    std::shared_ptr<Texture> texture_;
    bool external_ = false;
    bool failed_ = false;
};

}  // namespace diceboard::platform::uikit
