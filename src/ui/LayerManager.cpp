/*
 * Keeps one container per layer under the UI root and moves window objects onto and off them. Init
 * must run first: until then GetLayer yields nullptr and SetLayer and ClearLayer do nothing.
 * FUI::SetLayer and FUI::Dispose are the callers that put a window's object on its layer and take
 * it off.
 */
#include "ui/LayerManager.h"

#include "platform/uikit/UIRoot.h"

namespace diceboard {

using platform::uikit::RelationType;
using platform::uikit::UIComponent;
using platform::uikit::UIRoot;

namespace {

// The design size of the interface.
constexpr double kDesignWidth = 720;
constexpr double kDesignHeight = 1280;

}  // namespace

void LayerManager::Init() {
    if (!Usable()) {
        Build();
        return;
    }
    for (auto& [layer, container] : *mLayerDic) {
        if (container->numChildren() > 0) {
            container->opaque = false;
        }
    }
    for (auto& [layer, container] : *mLayerDic) {
        if (layer != LayerEnum::TopSlefDispose) {
            container->RemoveChildren(true);
        }
    }
}

// The containers live as long as the toolkit; a toolkit started afresh needs new ones.
bool LayerManager::Usable() const {
    if (!mLayerDic) {
        return false;
    }
    // One missing or disposed container is enough to make Init rebuild the whole set.
    for (const auto& [layer, container] : *mLayerDic) {
        if (container == nullptr || container->isDisposed()) {
            return false;
        }
    }
    return true;
}

void LayerManager::Build() {
    mLayerDic.emplace();
    auto root = UIRoot::Instance();
    // Starts after None, which gets no container. Adding in ascending order puts later layers
    // above earlier ones.
    for (int value = static_cast<int>(LayerEnum::BackGround);
         value <= static_cast<int>(LayerEnum::TopSlefDispose); ++value) {
        auto layer = static_cast<LayerEnum>(value);
        auto container = std::make_shared<UIComponent>();
        (*mLayerDic)[layer] = container;
        // Only a starting size: MakeFullScreen replaces it, and the size relation then follows
        // later changes of the root.
        container->SetSize(kDesignWidth, kDesignHeight);
        root->AddChild(container);
        container->MakeFullScreen();
        container->AddRelation(root, RelationType::Size);
        container->name = std::string(ToString(layer));
        container->batching = true;
    }
}

std::shared_ptr<UIComponent> LayerManager::GetLayer(LayerEnum layer) const {
    if (!mLayerDic) {
        return nullptr;
    }
    auto it = mLayerDic->find(layer);
    return it == mLayerDic->end() ? nullptr : it->second;
}

void LayerManager::SetLayer(const std::shared_ptr<UIComponent>& object, LayerEnum layer,
                            bool isAdd) {
    if (object == nullptr || layer == LayerEnum::None) {
        return;
    }
    auto container = GetLayer(layer);
    if (container == nullptr) {
        return;
    }
    object->set_visible(isAdd);
    if (isAdd) {
        container->AddChild(object);
    } else {
        // Taken off the container before it is destroyed, so the container holds no disposed
        // child. The object cannot be shown again after this.
        container->RemoveChild(object);
        object->Dispose();
    }
}

// Works on toolkit objects only; the window records of PanelManager are not touched here.
void LayerManager::ClearLayer(LayerEnum layer) {
    if (auto container = GetLayer(layer)) {
        container->RemoveChildren(true);
    }
}

}  // namespace diceboard
