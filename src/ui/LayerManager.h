#pragma once

#include <map>
#include <memory>
#include <optional>

#include "platform/uikit/UIComponent.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "ui/LayerEnum.h"

namespace diceboard {

// The five full-screen layer containers under the UI root; every window sits on one.
// The containers are made once per process; a later Init() empties them, except
// TopSlefDispose, whose windows close themselves.
class LayerManager : public SingletonTemplate<LayerManager>, public I_Manager {
  public:
    LayerManager() = default;

    // Layer to container; absent until the first Init(). None has no container.
    std::optional<std::map<LayerEnum, std::shared_ptr<platform::uikit::UIComponent>>> mLayerDic;

    void Init() override;
    void Dispose() override {}

    // nullptr for None and before Init().
    std::shared_ptr<platform::uikit::UIComponent> GetLayer(LayerEnum layer) const;
    // With isAdd: shows the object and puts it on top of the layer. Without: hides it,
    // takes it off the layer and destroys it. Nothing for an absent object or None.
    void SetLayer(const std::shared_ptr<platform::uikit::UIComponent>& object, LayerEnum layer,
                  bool isAdd);
    // Destroys every window on the layer.
    void ClearLayer(LayerEnum layer);

  private:
    void Build();
    bool Usable() const;
};

}  // namespace diceboard
