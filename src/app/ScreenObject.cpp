#include "app/ScreenObject.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "platform/scene/Button.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Screen.h"
#include "platform/scene/Text.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRoot.h"
#include "ui/CameraManager.h"
#include "ui/CommonHelperUI.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard::app {
namespace {

using platform::scene::Node;
using platform::uikit::UIComponent;
using platform::uikit::UIObject;

std::vector<std::string_view> Split(std::string_view path) {
    std::vector<std::string_view> parts;
    while (true) {
        std::size_t comma = path.find(',');
        parts.push_back(path.substr(0, comma));
        if (comma == std::string_view::npos) {
            return parts;
        }
        path.remove_prefix(comma + 1);
    }
}

bool CarriesEngineUi(const Node& node) {
    if (node.GetComponent<platform::scene::Button>() ||
        node.GetComponent<platform::scene::Text>()) {
        return true;
    }
    for (const auto& child : node.children()) {
        if (CarriesEngineUi(*child)) {
            return true;
        }
    }
    return false;
}

// The windows on screen in drawing order: the children of each layer, layer by layer,
// and whatever hangs on the root itself outside the layers.
std::vector<std::shared_ptr<UIObject>> WindowsInDrawingOrder() {
    std::vector<std::shared_ptr<UIObject>> windows;
    auto root = platform::uikit::UIRoot::Instance();
    auto& layers = LayerManager::Instance();
    for (const auto& child : root->children()) {
        bool isLayer = false;
        for (int value = static_cast<int>(LayerEnum::BackGround);
             value <= static_cast<int>(LayerEnum::TopSlefDispose); ++value) {
            if (layers.GetLayer(static_cast<LayerEnum>(value)) == child) {
                isLayer = true;
                break;
            }
        }
        auto component = child->TryAs<UIComponent>();
        if (isLayer && component) {
            for (const auto& window : component->children()) {
                windows.push_back(window);
            }
        } else {
            windows.push_back(child);
        }
    }
    return windows;
}

bool Contains(const UIObject& object, platform::uikit::Vector2 point) {
    const auto topLeft = object.LocalToGlobal({0, 0});
    const auto bottomRight = object.LocalToGlobal({object.width(), object.height()});
    return point.x >= topLeft.x && point.x < bottomRight.x && point.y >= topLeft.y &&
           point.y < bottomRight.y;
}

// Whether a shown, touchable opaque component at or under `object` lies over the point.
// Pictures and texts alone are not counted: a window's own frame, buttons and mattes are.
bool CatchesAt(const std::shared_ptr<UIObject>& object, platform::uikit::Vector2 point) {
    if (object == nullptr || object->isDisposed() || !object->visible() || !object->touchable()) {
        return false;
    }
    auto component = object->TryAs<UIComponent>();
    if (component == nullptr) {
        return false;
    }
    for (const auto& child : component->children()) {
        if (CatchesAt(child, point)) {
            return true;
        }
    }
    return component->opaque && Contains(*component, point);
}

// Shown and taking touches, with the layer it hangs on (the root's own switch, the input
// lock, is the tap's business).
bool TakesTouches(const std::shared_ptr<UIObject>& window) {
    auto root = platform::uikit::UIRoot::Instance();
    for (std::shared_ptr<UIObject> o = window; o != nullptr && o != root; o = o->parent()) {
        if (o->isDisposed() || !o->visible() || !o->touchable()) {
            return false;
        }
    }
    return true;
}

// A modal window's matte spreads over the whole screen, wherever the window stands.
bool HasShownMatte(const std::shared_ptr<UIObject>& window) {
    auto shown = [&](const std::shared_ptr<FUI>& view) {
        return view && view->NodeGO == window && view->isMask && view->maskNode &&
               view->maskNode->NodeGO && !view->maskNode->NodeGO->isDisposed() &&
               view->maskNode->NodeGO->visible();
    };
    auto& panels = PanelManager::Instance();
    for (const auto& [name, view] : panels.panelDict) {
        if (shown(view)) {
            return true;
        }
    }
    for (const auto& [name, views] : panels.panelList) {
        for (const auto& view : views) {
            if (shown(view)) {
                return true;
            }
        }
    }
    return false;
}

// The topmost window of `windows` from `first` on that takes a finger's touch at the
// stage point: its matte, or a touch-catching part of it there.
std::string CoverAt(const std::vector<std::shared_ptr<UIObject>>& windows,
                    std::vector<std::shared_ptr<UIObject>>::const_iterator first,
                    platform::uikit::Vector2 point) {
    for (auto above = windows.end(); above != first;) {
        --above;
        if (TakesTouches(*above) && (HasShownMatte(*above) || CatchesAt(*above, point))) {
            return (*above)->name.empty() ? (*above)->resourceName() : (*above)->name;
        }
    }
    return {};
}

// The stage point over a screen point: the stage has its origin top left and spans the
// screen the toolkit was given, the engine's screen its origin bottom left.
platform::uikit::Vector2 StagePoint(platform::scene::Vector3 screen) {
    auto root = platform::uikit::UIRoot::Instance();
    const double sx = root->screenWidth() / std::max(1, platform::scene::Screen::width());
    const double sy = root->screenHeight() / std::max(1, platform::scene::Screen::height());
    return {static_cast<float>(screen.x * sx),
            static_cast<float>(root->screenHeight() - screen.y * sy)};
}

// The topmost window on the stage named `name` (the name the window manager records
// it by) that is shown; none when no shown window has the name.
std::shared_ptr<UIObject> TopWindowNamed(std::string_view name) {
    const auto windows = WindowsInDrawingOrder();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const auto& window = *it;
        if (window != nullptr && !window->isDisposed() && window->visible() &&
            window->resourceName() == name) {
            return window;
        }
    }
    return nullptr;
}

// A live child by name, else the child at position (number - 1000).
std::shared_ptr<Node> ChildOf(const Node& node, std::string_view part) {
    if (part.empty()) {
        return nullptr;
    }
    for (const auto& child : node.children()) {
        if (child->name() == part && !child->IsDestroyed()) {
            return child;
        }
    }
    int value = 0;
    auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
    if (error != std::errc() || end != part.data() + part.size() || value < 1000 ||
        static_cast<std::size_t>(value - 1000) >= node.children().size()) {
        return nullptr;
    }
    auto child = node.children()[static_cast<std::size_t>(value - 1000)];
    return child->IsDestroyed() ? nullptr : child;
}

}  // namespace

std::vector<std::shared_ptr<Node>> ScreenObject::SceneRoots() {
    auto& scenes = platform::scene::SceneManager::Instance();
    std::vector<std::shared_ptr<platform::scene::Scene>> all = scenes.loadedScenes();
    if (auto kept = scenes.persistentScene()) {
        all.push_back(kept);
    }
    std::vector<std::shared_ptr<Node>> roots;
    for (const auto& scene : all) {
        for (const auto& root : scene->roots()) {
            if (!root->IsDestroyed()) {
                roots.push_back(root);
            }
        }
    }
    return roots;
}

std::string ScreenObject::CoveringWindow() const {
    if (node != nullptr) {
        // The scene is drawn below the whole stage.
        auto screen = ScreenPoint();
        if (!screen) {
            return {};
        }
        const auto windows = WindowsInDrawingOrder();
        return CoverAt(windows, windows.begin(), StagePoint(*screen));
    }
    if (ui == nullptr || !ui->onStage()) {
        return {};
    }
    const auto windows = WindowsInDrawingOrder();
    auto own = windows.end();
    for (std::shared_ptr<UIObject> o = ui; o != nullptr && own == windows.end(); o = o->parent()) {
        own = std::find(windows.begin(), windows.end(), o);
    }
    if (own == windows.end()) {
        return {};
    }
    // The topmost one that catches the point is the one the finger meets.
    return CoverAt(windows, own + 1, ui->LocalToGlobal({ui->width() / 2, ui->height() / 2}));
}

std::shared_ptr<platform::scene::BoxCollider2D> ScreenObject::TouchBox() const {
    if (node == nullptr) {
        return nullptr;
    }
    for (const auto& component : node->components()) {
        auto box = std::dynamic_pointer_cast<platform::scene::BoxCollider2D>(component);
        if (box && box->enabled() && !box->IsDestroyed()) {
            return box;
        }
    }
    return nullptr;
}

std::optional<platform::scene::Vector3> ScreenObject::ScreenPoint() const {
    const auto& camera = CameraManager::Instance().MainCamrea;
    if (node == nullptr || camera == nullptr || camera->IsDestroyed()) {
        return std::nullopt;
    }
    platform::scene::Vector3 world = node->position();
    if (auto box = TouchBox()) {
        platform::scene::Vector2 min;
        platform::scene::Vector2 max;
        box->WorldBounds(min, max);
        world.x = (min.x + max.x) / 2;
        world.y = (min.y + max.y) / 2;
    }
    return camera->WorldToScreenPoint(world);
}

std::vector<std::shared_ptr<Node>> ScreenObject::EngineUiRoots() {
    std::vector<std::shared_ptr<Node>> roots;
    for (const auto& root : SceneRoots()) {
        if (CarriesEngineUi(*root)) {
            roots.push_back(root);
        }
    }
    return roots;
}

ScreenObject ScreenObject::Find(std::string_view path) {
    ScreenObject found;
    std::vector<std::string_view> parts = Split(path);
    if (parts[0].empty()) {
        return found;
    }
    // Of several windows of one name (a box over a box), the one a finger meets: the
    // topmost shown one. The window manager records only the first of a name.
    std::shared_ptr<UIObject> current = TopWindowNamed(parts[0]);
    if (current == nullptr) {
        auto window = PanelManager::Instance().GetFUI(parts[0]);
        if (window == nullptr) {
            // A window of several instances (the tutorial overlay) is not recorded by
            // name: the latest one of the name.
            auto& list = PanelManager::Instance().panelList;
            if (auto it = list.find(parts[0]); it != list.end() && !it->second.empty()) {
                window = it->second.back();
            }
        }
        if (window) {
            current = window->NodeGO;
        }
    }
    if (current) {
        for (std::size_t i = 1; i < parts.size() && current; ++i) {
            current = CommonHelperUI::GetTagChild(current, parts[i]);
        }
        found.ui = std::move(current);
        return found;
    }
    std::shared_ptr<Node> root;
    for (const auto& candidate : SceneRoots()) {
        if (candidate->name() == parts[0] && (!root || !root->activeSelf())) {
            root = candidate;
        }
    }
    for (std::size_t i = 1; i < parts.size() && root; ++i) {
        root = ChildOf(*root, parts[i]);
    }
    found.node = std::move(root);
    return found;
}

bool ScreenObject::Visible() const {
    if (ui != nullptr) {
        if (!ui->onStage()) {
            return false;
        }
        for (std::shared_ptr<UIObject> o = ui; o != nullptr; o = o->parent()) {
            if (o->isDisposed() || !o->visible()) {
                return false;
            }
        }
        return true;
    }
    return node != nullptr && node->activeInHierarchy();
}

}  // namespace diceboard::app
