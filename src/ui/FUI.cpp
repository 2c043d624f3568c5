/*
 * Holds what views share: a registry by object name, attached components, the matte behind a modal
 * window, and the way onto and off a layer. Create wakes and registers a view; SetLayer then
 * stores the layer that Dispose needs to take the object off again. Views own their components
 * through comList and components point back weakly, so the two form no ownership cycle.
 */
#include "ui/FUI.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIRoot.h"
#include "ui/LayerManager.h"
#include "ui/PanelManager.h"

namespace diceboard {

using platform::Log;
using platform::uikit::RelationType;
using platform::uikit::UIComponent;
using platform::uikit::UIRoot;

std::map<std::string, std::shared_ptr<FUI>, std::less<>> FUI::children;

namespace {

FUI::MatteFactory& InstalledMatteFactory() {
    static FUI::MatteFactory factory = nullptr;
    return factory;
}

std::shared_ptr<UIComponent> AsComponent(const std::shared_ptr<platform::uikit::UIObject>& go) {
    return go ? go->TryAs<UIComponent>() : nullptr;
}

}  // namespace

void FUI::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    (void)go;
}

// Components go first, while NodeGO is still intact. Kind 4 is then only hidden; other kinds go
// through the layer manager, which takes the object off its layer and destroys it.
void FUI::Dispose() {
    // A component's Dispose may reach back into the view; walk a copy.
    std::vector<std::shared_ptr<Component>> components = comList;
    for (const auto& component : components) {
        component->Dispose();
    }
    if (panelType == 4) {
        if (NodeGO) {
            NodeGO->set_visible(false);
        }
    } else {
        LayerManager::Instance().SetLayer(AsComponent(NodeGO), layer, false);
    }
    children.clear();
    comList.clear();
}

void FUI::Register(const std::shared_ptr<platform::uikit::UIObject>& go,
                   const std::shared_ptr<FUI>& view) {
    if (go == nullptr) {
        return;
    }
    // The first view of a name stays; emplace leaves an existing entry alone.
    children.emplace(go->name, view);
}

std::shared_ptr<FUI> FUI::Lookup(std::string_view name) {
    auto it = children.find(name);
    return it == children.end() ? nullptr : it->second;
}

void FUI::Attach(const std::shared_ptr<Component>& component) {
    // The owner is set before Awake so that Awake can call GetOwner. shared_from_this throws
    // unless a shared_ptr already holds the view, so a view's constructor cannot attach
    // components.
    component->SetOwner(shared_from_this());
    component->Awake();
    comList.push_back(component);
}

void FUI::SetMatteFactory(MatteFactory factory) {
    InstalledMatteFactory() = factory;
}

void FUI::SetLayer(LayerEnum layer, int flag) {
    isMask = flag > 1;
    if (flag > 1) {
        MatteFactory factory = InstalledMatteFactory();
        std::shared_ptr<FUI> matte = factory ? factory() : nullptr;
        if (factory == nullptr) {
            Log::Error("[FUI] no matte for a modal window: no matte factory is installed");
        } else if (matte == nullptr || matte->NodeGO == nullptr) {
            Log::Error("[FUI] no matte for a modal window: the matte could not be opened");
        }
        // Stored even when null: after a logged error the window still reaches its layer, just
        // without a matte.
        maskNode = matte;
        auto window = AsComponent(NodeGO);
        if (matte && matte->NodeGO && window) {
            auto root = UIRoot::Instance();
            // Child 0, so the matte draws behind the window's own children.
            window->AddChildAt(matte->NodeGO, 0);
            // Reads the matte's height before SetMaskFullScreen stretches it to the root;
            // afterwards the difference would be 0. With a root of 1600 and a matte of 1280, y
            // becomes -160.
            window->set_y(-(root->height() - matte->NodeGO->height()) / 2);
            matte->SetMaskFullScreen(false);
            matte->ShowMatteFun(1);
        }
    }
    this->layer = layer;
    LayerManager::Instance().SetLayer(AsComponent(NodeGO), layer, true);
}

void FUI::SetMaskFullScreen(bool isXY) {
    if (NodeGO == nullptr) {
        return;
    }
    auto root = UIRoot::Instance();
    if (isXY) {
        // Both offsets use the size from before SetSize below: an object 720 wide on a root 800
        // wide gets x = 40.
        double x = std::floor(root->width() - NodeGO->width()) * 0.5;
        double y = (root->height() - NodeGO->height()) * 0.5;
        NodeGO->SetXY(x, y);
    }
    NodeGO->SetSize(root->width(), root->height());
    NodeGO->AddRelation(root, RelationType::Size);
}

void FUI::RemoveSelf() {
    // The temporary shared_ptr keeps the view alive until Remove returns.
    PanelManager::Instance().Remove(shared_from_this());
}

}  // namespace diceboard
