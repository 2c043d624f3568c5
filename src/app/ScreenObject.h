#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/BoxCollider2D.h"
#include "platform/scene/Node.h"
#include "platform/uikit/UIObject.h"

namespace diceboard::app {

// What a comma-separated screen path names, looked up without logging:
//   - an object of an open window: the window's name, then child names or "1000" +
//     index for a child by position, as CommonHelper::GetTag reads them
//     ("LoginUI,loginBtn"); of several shown windows of one name (a box over a box)
//     the topmost, the one a finger meets;
//   - a node of the loaded scenes (a box of the engine's own UI, the board): its root
//     node's name, then child node names, or 1000 + index for a child by position where
//     no child has that name (a name holding a comma, as the board's cells' do):
//     "MessageBox,Buttons,Ok", "MainLayer,MapLayer,Map01,Safebox", and cell 4's event
//     icon "MainLayer,MapLayer,Map01,gridRoot,1003,EventIcon,Icon". Among roots of one
//     name the shown one wins.
class ScreenObject {
  public:
    // Nothing found when no part of the path matches.
    static ScreenObject Find(std::string_view path);

    // The root nodes of the loaded scenes, those kept across loads included.
    static std::vector<std::shared_ptr<platform::scene::Node>> SceneRoots();
    // Those of them that carry the engine's UI (a text label or a button somewhere in their tree).
    static std::vector<std::shared_ptr<platform::scene::Node>> EngineUiRoots();

    bool Found() const { return ui != nullptr || node != nullptr; }
    // On screen: a window's object on the stage with every parent shown, or an
    // active node.
    bool Visible() const;
    // The window a finger's tap on the object's centre would land on instead: a window
    // drawn above the object's own whose matte or whose touch-catching part (an opaque
    // component) lies over that point. For a scene node every window is drawn above it;
    // the point is its ScreenPoint. Empty when nothing covers it, for a node without a
    // screen point, and for engine boxes.
    std::string CoveringWindow() const;

    // A node's first enabled 2D collider, the box the board's hit test finds; none for a
    // window's object.
    std::shared_ptr<platform::scene::BoxCollider2D> TouchBox() const;
    // Where the main camera shows a node: its touch box's centre (the node's position
    // without one), in screen pixels from the bottom left, z the distance in front of the
    // camera. None without a main camera, and for a window's object.
    std::optional<platform::scene::Vector3> ScreenPoint() const;

    std::shared_ptr<platform::uikit::UIObject> ui;
    std::shared_ptr<platform::scene::Node> node;
};

}  // namespace diceboard::app
