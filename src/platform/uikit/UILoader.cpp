/*
 * Keeps one picture, taken from a package, fetched by a subclass, or handed in ready-made. Each
 * change goes through ClearContent, and external_ records whether the texture came from
 * LoadExternal and so must go back through FreeExternal.
 */
#include "platform/uikit/UILoader.h"

#include "platform/core/Log.h"
#include "platform/uikit/UIPackage.h"

namespace diceboard::platform::uikit {

void UILoader::set_url(std::string url) {
    // The same address is not loaded again, even after a failure; setting an empty one first
    // allows another try.
    if (isDisposed() || url == url_) {
        return;
    }
    ClearContent();
    url_ = std::move(url);
    if (url_.empty()) {
        return;
    }
    if (url_.rfind("ui://", 0) == 0) {
        texture_ = UIPackage::GetImageByURL(url_);
        if (texture_ == nullptr) {
            failed_ = true;
            Log::Warningf("loader {}: no picture {}", name, url_);
        }
        return;
    }
    LoadExternal();
}

void UILoader::set_texture(std::shared_ptr<Texture> texture) {
    if (isDisposed()) {
        return;
    }
    ClearContent();
    url_.clear();
    texture_ = std::move(texture);
}

void UILoader::ClearContent() {
    if (texture_ != nullptr && external_) {
        // The member is emptied first, so an override of FreeExternal sees a loader that no longer
        // shows the picture.
        std::shared_ptr<Texture> old = std::move(texture_);
        texture_.reset();
        FreeExternal(old);
    }
    texture_.reset();
    external_ = false;
    failed_ = false;
}

void UILoader::LoadExternal() {
    // Without a loader class of the application nothing outside the packages loads.
    onExternalLoadFailed();
}

void UILoader::FreeExternal(const std::shared_ptr<Texture>&) {}

void UILoader::onExternalLoadSuccess(std::shared_ptr<Texture> texture) {
    // A download may finish after disposal; its texture is then released at once, as nothing would
    // release it later.
    if (isDisposed()) {
        FreeExternal(texture);
        return;
    }
    texture_ = std::move(texture);
    external_ = texture_ != nullptr;
    failed_ = texture_ == nullptr;
}

void UILoader::onExternalLoadFailed() {
    texture_.reset();
    external_ = false;
    failed_ = true;
}

void UILoader::Dispose() {
    if (isDisposed()) {
        return;
    }
    ClearContent();
    UIObject::Dispose();
}

}  // namespace diceboard::platform::uikit
