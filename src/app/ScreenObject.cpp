#include "app/ScreenObject.h"

#include <string>

#include "platform/scene/Button.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/scene/Text.h"
#include "platform/uikit/UIComponent.h"
#include "ui/CommonHelperUI.h"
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

}  // namespace

std::vector<std::shared_ptr<Node>> ScreenObject::EngineUiRoots() {
    auto& scenes = platform::scene::SceneManager::Instance();
    std::vector<std::shared_ptr<platform::scene::Scene>> all = scenes.loadedScenes();
    all.push_back(scenes.persistentScene());
    std::vector<std::shared_ptr<Node>> roots;
    for (const auto& scene : all) {
        for (const auto& root : scene->roots()) {
            if (!root->IsDestroyed() && CarriesEngineUi(*root)) {
                roots.push_back(root);
            }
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
    auto window = PanelManager::Instance().GetFUI(parts[0]);
    if (window == nullptr) {
        // A window of several instances (the tutorial overlay) is not recorded by name:
        // the latest one of the name.
        auto& list = PanelManager::Instance().panelList;
        if (auto it = list.find(parts[0]); it != list.end() && !it->second.empty()) {
            window = it->second.back();
        }
    }
    if (window && window->NodeGO) {
        std::shared_ptr<UIObject> current = window->NodeGO;
        for (std::size_t i = 1; i < parts.size() && current; ++i) {
            current = CommonHelperUI::GetTagChild(current, parts[i]);
        }
        found.ui = std::move(current);
        return found;
    }
    std::shared_ptr<Node> root;
    for (const auto& candidate : EngineUiRoots()) {
        if (candidate->name() == parts[0] && (!root || !root->activeSelf())) {
            root = candidate;
        }
    }
    for (std::size_t i = 1; i < parts.size() && root; ++i) {
        root = parts[i].empty() ? nullptr : root->FindChild(parts[i]);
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
