/*
 * Writes what is on screen as text, in three parts joined by DumpScreen: the window tree, the
 * engine UI nodes, and a flat list of paths to nodes with a touch box. The first two are indented
 * by depth, while the third carries the whole path on each line. Each walk is depth first and
 * stops at a hidden or destroyed object, leaving out everything below it.
 */
#include "app/WindowDump.h"

#include <sstream>

#include "app/ScreenObject.h"
#include "platform/core/TerminalText.h"
#include "platform/scene/Button.h"
#include "platform/scene/Node.h"
#include "platform/scene/Text.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::app {
namespace {

using platform::TerminalText;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UITextField;

// Writes one line per object and then its children, two spaces deeper per level, so an object at
// depth 2 starts after four spaces. An object without a name shows as "-".
void Dump(const std::shared_ptr<UIObject>& object, int depth, std::ostringstream& out) {
    if (object == nullptr || object->isDisposed() || !object->visible()) {
        return;
    }
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ')
        << (object->name.empty() ? "-" : TerminalText(object->name)) << ' '
        << platform::uikit::ObjectKindName(object->kind());
    if (!object->resourceName().empty()) {
        out << " [" << TerminalText(object->packageName()) << '/'
            << TerminalText(object->resourceName()) << ']';
    }
    if (auto text = object->TryAs<UITextField>(); text && !text->text().empty()) {
        out << " \"" << TerminalText(text->text()) << '"';
    }
    auto component = object->TryAs<UIComponent>();
    if (component) {
        for (const auto& controller : component->controllers()) {
            out << " {" << TerminalText(controller->name) << '=' << controller->selectedIndex()
                << '}';
        }
    }
    out << '\n';
    // The children follow the line break, so the controllers stay on their owner's line.
    if (component) {
        for (const auto& child : component->children()) {
            Dump(child, depth + 1, out);
        }
    }
}

void DumpNode(const platform::scene::Node& node, int depth, std::ostringstream& out) {
    // The node's own switch is enough: the walk comes down from a root, and an inactive parent has
    // already ended it.
    if (!node.activeSelf() || node.IsDestroyed()) {
        return;
    }
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ')
        << (node.name().empty() ? "-" : TerminalText(node.name()));
    // A node with both components is listed as a button, without its text; a label on a child node
    // still gets its own line.
    if (node.GetComponent<platform::scene::Button>()) {
        out << " button";
    } else if (auto label = node.GetComponent<platform::scene::Text>()) {
        out << " text \"" << TerminalText(label->text) << '"';
    } else {
        out << " node";
    }
    out << '\n';
    for (const auto& child : node.children()) {
        DumpNode(*child, depth + 1, out);
    }
}

// How a path names a child: by its name when that finds it, else by position.
std::string PathPart(const platform::scene::Node& child, std::size_t index,
                     const std::vector<std::shared_ptr<platform::scene::Node>>& siblings) {
    // ScreenObject::Find takes the first live child of a name, so an earlier live sibling with the
    // same name, even an inactive one, rules the name out. Destroyed siblings are passed over
    // there and here alike.
    const std::string& name = child.name();
    bool first = true;
    for (std::size_t i = 0; i < index; ++i) {
        if (siblings[i]->name() == name && !siblings[i]->IsDestroyed()) {
            first = false;
            break;
        }
    }
    // A comma would split the name into two parts, and an empty part finds nothing.
    if (first && !name.empty() && name.find(',') == std::string::npos) {
        return name;
    }
    // The index counts destroyed siblings too, as the lookup does. With children A, B, A, all
    // live, the last one becomes "1002".
    return std::to_string(1000 + index);
}

// The shown nodes a finger can touch on the scene, by the paths that tap them.
void DumpTouchBoxes(const platform::scene::Node& node, const std::string& path,
                    std::ostringstream& out) {
    if (!node.activeSelf() || node.IsDestroyed()) {
        return;
    }
    // Wrapped in a ScreenObject so that TouchBox decides which collider counts. Its node field is
    // a non-const pointer, hence the cast.
    ScreenObject object;
    object.node = std::const_pointer_cast<platform::scene::Node>(node.shared_from_this());
    if (object.TouchBox() != nullptr) {
        out << TerminalText(path) << " collider\n";
    }
    const auto& children = node.children();
    for (std::size_t i = 0; i < children.size(); ++i) {
        // The path grows from raw names and goes through TerminalText only when printed. Nodes
        // without a collider are walked too, since one below them may have it.
        DumpTouchBoxes(*children[i], path + ',' + PathPart(*children[i], i, children), out);
    }
}

}  // namespace

std::string DumpScreen() {
    std::string text = DumpWindowTree();
    std::ostringstream out;
    for (const auto& root : ScreenObject::EngineUiRoots()) {
        DumpNode(*root, 0, out);
    }
    // Goes over every live scene root, not just those with engine UI. A root goes by its plain
    // name because Find has no lookup by position for roots.
    for (const auto& root : ScreenObject::SceneRoots()) {
        DumpTouchBoxes(*root, root->name(), out);
    }
    return text + out.str();
}

std::string DumpWindowTree(std::shared_ptr<UIObject> root) {
    // Null stands for the whole stage.
    if (root == nullptr) {
        root = platform::uikit::UIRoot::Instance();
    }
    std::ostringstream out;
    Dump(root, 0, out);
    return out.str();
}

}  // namespace diceboard::app
