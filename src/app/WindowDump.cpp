#include "app/WindowDump.h"

#include <sstream>

#include "platform/uikit/Controller.h"
#include "platform/uikit/ObjectKind.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRoot.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::app {
namespace {

using platform::uikit::UIComponent;
using platform::uikit::UIObject;
using platform::uikit::UITextField;

void Dump(const std::shared_ptr<UIObject>& object, int depth, std::ostringstream& out) {
    if (object == nullptr || object->isDisposed() || !object->visible()) {
        return;
    }
    out << std::string(static_cast<std::size_t>(depth) * 2, ' ')
        << (object->name.empty() ? "-" : object->name) << ' '
        << platform::uikit::ObjectKindName(object->kind());
    if (!object->resourceName().empty()) {
        out << " [" << object->packageName() << '/' << object->resourceName() << ']';
    }
    if (auto text = object->TryAs<UITextField>(); text && !text->text().empty()) {
        out << " \"" << text->text() << '"';
    }
    auto component = object->TryAs<UIComponent>();
    if (component) {
        for (const auto& controller : component->controllers()) {
            out << " {" << controller->name << '=' << controller->selectedIndex() << '}';
        }
    }
    out << '\n';
    if (component) {
        for (const auto& child : component->children()) {
            Dump(child, depth + 1, out);
        }
    }
}

}  // namespace

std::string DumpWindowTree(std::shared_ptr<UIObject> root) {
    if (root == nullptr) {
        root = platform::uikit::UIRoot::Instance();
    }
    std::ostringstream out;
    Dump(root, 0, out);
    return out.str();
}

}  // namespace diceboard::app
