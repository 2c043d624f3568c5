/*
 * Ties a camera's activity to whether a picture is on the stage. Creation puts the picture where
 * the holder is, and Start hooks the stage events; these switch the camera node and the per-frame
 * callback on and off together. Dispose undoes all of this and also runs from the destructor.
 */
#include "windows/main/RenderImage.h"

#include "platform/uikit/UIComponent.h"
#include "shell/GameLoop.h"

namespace diceboard {

using Click = platform::uikit::EventListener::Callback0;

RenderImage::RenderImage(const std::shared_ptr<platform::uikit::UIObject>& holder,
                         std::shared_ptr<platform::scene::Camera> camera)
    : _camera(std::move(camera)),
      render_(platform::Delegate<void()>::Lambda([this] { Render(); })) {
    // The cast drops fractions, so a width of 120.7 gives 120.
    _width = static_cast<int>(holder->width());
    _height = static_cast<int>(holder->height());
    _cacheTexture = true;
    // The holder is a plain shape: the picture takes its place in the holder's parent.
    _image = std::make_shared<platform::uikit::UIImage>();
    _image->SetSize(_width, _height);
    _image->SetXY(holder->x(), holder->y());
    if (auto parent = holder->parent()) {
        parent->AddChild(_image);
    }
    _root = platform::scene::Node::Create("RenderImage");
    if (_camera && _camera->node()) {
        _root->SetParent(_camera->node());
    }
}

std::shared_ptr<RenderImage> RenderImage::Create(
    const std::shared_ptr<platform::uikit::UIObject>& holder,
    std::shared_ptr<platform::scene::Camera> camera) {
    auto image = std::make_shared<RenderImage>(holder, std::move(camera));
    image->Start();
    return image;
}

void RenderImage::Start() {
    _image->onAddedToStage.Add(Click::Of<&RenderImage::OnAddedToStage>(this));
    _image->onRemovedFromStage.Add(Click::Of<&RenderImage::OnRemoveFromStage>(this));
    // The constructor may already have put the picture on the stage, before the handlers existed,
    // so that case is handled by hand. Otherwise the camera stays off until the picture appears.
    if (_image->onStage()) {
        OnAddedToStage();
    } else if (_camera && _camera->node()) {
        _camera->node()->SetActive(false);
    }
}

RenderImage::~RenderImage() {
    Dispose();
}

void RenderImage::OnAddedToStage() {
    if (_renderTexture == nullptr) {
        _renderTexture = std::make_shared<RenderTexture>(RenderTexture{_width, _height, 24});
    }
    // The flag keeps the callback from being added twice if the event repeats.
    if (!rendering_) {
        GameLoop::onUpdate.Add(render_);
        rendering_ = true;
    }
    if (_camera && _camera->node()) {
        _camera->node()->SetActive(true);
    }
    Render();
}

void RenderImage::OnRemoveFromStage() {
    if (!_cacheTexture) {
        _renderTexture = nullptr;
    }
    if (rendering_) {
        GameLoop::onUpdate.Remove(render_);
        rendering_ = false;
    }
    if (_camera && _camera->node()) {
        _camera->node()->SetActive(false);
    }
}

void RenderImage::Render() {
    if (_renderTexture != nullptr) {
        ++renders_;
    }
}

// May be called repeatedly, since each step checks its own state. The frame callback goes first
// because it captures this object.
void RenderImage::Dispose() {
    if (rendering_) {
        GameLoop::onUpdate.Remove(render_);
        rendering_ = false;
    }
    if (_root) {
        _root->Destroy();
        _root = nullptr;
    }
    _renderTexture = nullptr;
    if (_image) {
        _image->onAddedToStage.Clear();
        _image->onRemovedFromStage.Clear();
        _image->Dispose();
        _image = nullptr;
    }
}

}  // namespace diceboard
