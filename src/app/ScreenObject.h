#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Node.h"
#include "platform/uikit/UIObject.h"

namespace diceboard::app {

// What a comma-separated screen path names, looked up without logging:
//   - an object of an open window: the window's name, then child names or "1000" +
//     index for a child by position, as CommonHelper::GetTag reads them
//     ("LoginUI,loginBtn");
//   - a node of a box on the engine's own UI: the box's root node, then child node
//     names ("MessageBox,Buttons,Ok"). Among roots of one name the shown one wins.
class ScreenObject {
  public:
    // Nothing found when no part of the path matches.
    static ScreenObject Find(std::string_view path);

    // The root nodes of the loaded scenes, those kept across loads included, that
    // carry the engine's UI (a text label or a button somewhere in their tree).
    static std::vector<std::shared_ptr<platform::scene::Node>> EngineUiRoots();

    bool Found() const { return ui != nullptr || node != nullptr; }
    // On screen: a window's object on the stage with every parent shown, or an
    // active node.
    bool Visible() const;
    // The window a finger's tap on the object's centre would land on instead: a window
    // drawn above the object's own whose matte or whose touch-catching part (an opaque
    // component) lies over that point. Empty when nothing covers it, and for engine boxes.
    std::string CoveringWindow() const;

    std::shared_ptr<platform::uikit::UIObject> ui;
    std::shared_ptr<platform::scene::Node> node;
};

}  // namespace diceboard::app
