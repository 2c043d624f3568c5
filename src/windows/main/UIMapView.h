#pragma once

#include <map>
#include <memory>
#include <vector>

#include "config/Tables.h"
#include "messages/KORVAN.h"
#include "platform/scene/Camera.h"
#include "platform/uikit/EventContext.h"
#include "views/Main/FUIMapView.h"
#include "windows/main/RenderImage.h"

namespace diceboard {

// The map list: the maps of the map-opening table with the laps each needs, open maps
// first; a map's reward is claimed once the current board's laps reach it. The preview
// page shows the board (main state 3) through a copy of the main camera; a tap on the
// window returns to the list.
class UIMapView : public Main::FUIMapView {
  public:
    std::vector<MapsOpenDB> configList;
    // Map number to claim state: 0 open, 1 claimed.
    std::map<int, int> stateDict;
    std::shared_ptr<KORVAN_CS_MAP_REWARD_PROTO> proto;
    std::shared_ptr<RenderImage> renderImage;
    std::shared_ptr<platform::scene::Camera> mapCamera;
    // The empty target record set on the board during a preview.
    std::shared_ptr<KORVAN_SC_TARGET_PROTO> tempMap;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    // Open maps first, then by id.
    bool SortFunc(const MapsOpenDB& x, const MapsOpenDB& y) const;
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnGetClick(platform::uikit::EventContext& context);
    void MapPreview(platform::uikit::EventContext& context);
    void ChangeMap(bool isPreview);
    void ChangePage();
    void OnCloseClick();

  private:
    int StateOf(int map) const;
};

}  // namespace diceboard
