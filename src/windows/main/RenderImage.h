#pragma once

#include <memory>

#include "platform/core/Delegate.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/uikit/UIImage.h"
#include "platform/uikit/UIObject.h"

namespace diceboard {

// A camera's live picture inside a UI holder: while the picture is on the stage the
// camera renders into the picture's texture once a frame. Headless there is no drawing;
// the texture keeps its size and the renders are counted.
class RenderImage : public std::enable_shared_from_this<RenderImage> {
  public:
    static constexpr int RENDER_LAYER = 0;
    static constexpr int HIDDEN_LAYER = 10;

    // The picture's texture: the holder's size, a 24-bit depth buffer, 8-bit ARGB colour.
    struct RenderTexture {
        int width = 0;
        int height = 0;
        int depth = 24;
    };

    // The picture placed over the holder, rendering the camera while it is on the stage.
    static std::shared_ptr<RenderImage> Create(
        const std::shared_ptr<platform::uikit::UIObject>& holder,
        std::shared_ptr<platform::scene::Camera> camera);
    RenderImage(const std::shared_ptr<platform::uikit::UIObject>& holder,
                std::shared_ptr<platform::scene::Camera> camera);
    ~RenderImage();
    RenderImage(const RenderImage&) = delete;
    RenderImage& operator=(const RenderImage&) = delete;

    // Destroys the camera's node, then the texture, then the picture.
    void Dispose();

    const std::shared_ptr<platform::uikit::UIImage>& image() const { return _image; }
    const std::shared_ptr<RenderTexture>& texture() const { return _renderTexture; }
    // Frames rendered so far.
    int renders() const { return renders_; }

  private:
    void Start();
    void OnAddedToStage();
    void OnRemoveFromStage();
    void Render();

    std::shared_ptr<platform::scene::Camera> _camera;
    std::shared_ptr<platform::uikit::UIImage> _image;
    std::shared_ptr<platform::scene::Node> _root;
    std::shared_ptr<RenderTexture> _renderTexture;
    int _width = 0;
    int _height = 0;
    // The texture is kept while the picture is off the stage.
    bool _cacheTexture = true;
    int renders_ = 0;
    bool rendering_ = false;
    platform::Delegate<void()> render_;
};

}  // namespace diceboard
