#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/Node.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UIObject.h"
#include "platform/uikit/Vector2.h"
#include "ui/FUI.h"
#include "ui/SkeletonAnimation.h"

namespace diceboard {

// The screen, UI-path and media half of the static helpers of CommonHelper. The texts
// and formats half needs the tables and the game manager, which sit above the UI
// framework, so it is a class of its own in src/game that derives from this one
// (class CommonHelper : public CommonHelperUI); callers name both halves through
// CommonHelper.
//
// Coordinates: UI-root points are design units; "global" points are the toolkit's
// screen points (origin top left, y down); the engine's screen points have their origin
// bottom left, so conversions flip y with the screen height in pixels.
class CommonHelperUI {
  public:
    using Vector2 = platform::uikit::Vector2;
    using Vector3 = platform::scene::Vector3;

    // Centres the window on the UI root; its matte is moved back to cover the screen.
    static void ScreenCenter(const std::shared_ptr<FUI>& window);

    // A world point through the board camera to UI-root coordinates.
    static Vector2 W2F(Vector3 world);
    // A UI-root point to the world, at the camera's depth.
    static Vector3 F2W(Vector2 point);
    // The target's origin in the object's coordinates; (0, 0) when the target is gone.
    static Vector2 T2F(const std::shared_ptr<platform::uikit::UIObject>& object,
                       const std::shared_ptr<platform::uikit::UIObject>& target);
    // Where the advert plug-in should place an icon advert over the object.
    static Vector3 F2S(const std::shared_ptr<platform::uikit::UIObject>& object, bool isMain);
    // Moves the object below the screen's unsafe top: y += safe-area y * 0.5 + 20.
    static void SafeTopY(const std::shared_ptr<platform::uikit::UIObject>& object);

    // An object of an open window by a comma-separated path: the window's name, then
    // child names or "1000" + index for a child by position. nullptr (logged) when a
    // part is not found.
    static std::shared_ptr<platform::uikit::UIObject> GetTag(std::string_view path);
    // The child one part of such a path selects below `current`, or nullptr.
    static std::shared_ptr<platform::uikit::UIObject> GetTagChild(
        const std::shared_ptr<platform::uikit::UIObject>& current, std::string_view part);

    // Puts the node under the parent (when given) with a zero position and rotation and
    // a unit scale.
    static std::shared_ptr<platform::scene::Node> Normal(
        const std::shared_ptr<platform::scene::Node>& node,
        const std::shared_ptr<platform::scene::Node>& parent = nullptr);
    // A new inactive node "aniObj" under the parent carrying a looping skeleton.
    static std::shared_ptr<SkeletonAnimation> CreateSkeleton(
        std::string_view path, const std::shared_ptr<platform::scene::Node>& parent);
    // The same on the given node itself.
    static std::shared_ptr<SkeletonAnimation> AdditionalSkeleton(
        std::string_view path, const std::shared_ptr<platform::scene::Node>& node);
    // Shows the last frame of the animation playing on track 0.
    static void GotoEnd(const std::shared_ptr<SkeletonAnimation>& animation);

    // The largest picture fetched; a larger reply is refused and loads nothing.
    static constexpr std::size_t kMaxPictureBytes = 1024 * 1024;
    // Downloads a picture into the loader, then runs done. Nothing for an empty url, nor
    // for one that is not http or https.
    static void LoadHead(const std::shared_ptr<platform::uikit::UILoader>& loader,
                         const std::string& url, std::function<void()> done = {});
    // Opens the store's page of this application.
    static void OpenAppStore();
    static std::string AppStoreUrl();
};

}  // namespace diceboard
