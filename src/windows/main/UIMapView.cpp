/*
 * Lists the maps with their claim state and lets the player claim a reward or preview the board.
 * Awake loads the table rows and gives each map state 0; RefreshData merges the award data, sorts
 * and redraws, and runs again on each OnMapAward event. Items carry their row index or map number
 * in their data field, which the tap handlers read back. A preview switches the main state and
 * sets TargetData on KorvanManager, and ChangePage undoes both.
 */
#include "windows/main/UIMapView.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>

#include "config/DBManager.h"
#include "game/board/KorvanManager.h"
#include "platform/core/Delegate.h"
#include "platform/core/Log.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIList.h"
#include "shell/EventManager.h"
#include "ui/CameraManager.h"
#include "game/CommonHelper.h"
#include "windows/common/UITips.h"

namespace diceboard {

using platform::uikit::EventContext;
using platform::uikit::EventListener;
using platform::uikit::UIObject;
using Plain = platform::Delegate<void()>;

namespace {

int Compare(int a, int b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// Counts as 0 laps until the board data has arrived, so rows needing more than that show as not
// yet reached.
int Laps() {
    const auto& data = KorvanManager::Instance().Data;
    return data && data->map ? data->map->map_turn_num() : 0;
}

// The pointer form of any_cast yields null instead of throwing when the data is empty or not an
// int; that case becomes -1, which callers reject as an index.
int IntOf(const std::shared_ptr<UIObject>& object) {
    const int* value = object ? std::any_cast<int>(&object->data) : nullptr;
    return value ? *value : -1;
}

}  // namespace

void UIMapView::Awake(std::shared_ptr<UIObject> go) {
    Main::FUIMapView::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    tempMap = std::make_shared<KORVAN_SC_TARGET_PROTO>();
    proto = std::make_shared<KORVAN_CS_MAP_REWARD_PROTO>();
    configList = DBManager::Instance().GetMapsOpenDB();
    // Seeding every map of the table lets RefreshData recognise award entries for maps the table
    // does not have.
    for (const auto& row : configList) {
        stateDict[row.map()] = 0;
    }
    listNode->itemRenderer =
        platform::uikit::UIList::ItemRenderer::Of<&UIMapView::ItemRenderer>(this);
    closeBtn->self->onClick.Add(EventListener::Callback0::Of<&UIMapView::OnCloseClick>(this));
    turnText->set_text(std::to_string(Laps()));
    EventManager::Instance().AddEventListener(EventEnum::OnMapAward,
                                              Plain::Of<&UIMapView::RefreshData>(this));
    RefreshData();
}

// The listener is removed with the same method and object it was added with, so no later award
// event reaches a disposed window.
void UIMapView::Dispose() {
    EventManager::Instance().RemoveEventListener(EventEnum::OnMapAward,
                                                 Plain::Of<&UIMapView::RefreshData>(this));
    // Covers a window disposed during a preview, when ChangePage is still attached to it.
    if (self) {
        self->onClick.Remove(EventListener::Callback0::Of<&UIMapView::ChangePage>(this));
    }
    // The image goes before the camera it was created with. The camera is this window's own clone,
    // so its whole node is destroyed.
    if (renderImage != nullptr) {
        renderImage->Dispose();
        renderImage = nullptr;
    }
    if (mapCamera != nullptr) {
        if (auto node = mapCamera->node()) {
            node->Destroy();
        }
        mapCamera = nullptr;
    }
    Main::FUIMapView::Dispose();
}

int UIMapView::StateOf(int map) const {
    auto it = stateDict.find(map);
    return it == stateDict.end() ? 0 : it->second;
}

void UIMapView::RefreshData() {
    const auto& data = KorvanManager::Instance().Data;
    const auto& award = data ? data->mapAwardData : nullptr;
    if (award != nullptr) {
        for (const auto& entry : award->list()) {
            auto it = stateDict.find(entry.id());
            // An unknown map is logged and skipped rather than inserted, which keeps stateDict
            // limited to the table's maps.
            if (it == stateDict.end()) {
                platform::Log::Error("map id error");
                continue;
            }
            it->second = entry.is_reward();
        }
    }
    // Sorting comes before the redraw because the claim buttons store indexes into configList;
    // drawn items must get the new order's indexes.
    std::stable_sort(configList.begin(), configList.end(),
                     [this](const MapsOpenDB& x, const MapsOpenDB& y) { return SortFunc(x, y); });
    listNode->set_numItems(static_cast<int>(configList.size()));
}

// The state difference weighs 2 and the id difference 1, so state decides and id breaks ties. For
// x with id 5, state 0 and y with id 2, state 1 the sum is 1 - 2 = -1, so x comes first; with
// equal states it is 1 and y does.
bool UIMapView::SortFunc(const MapsOpenDB& x, const MapsOpenDB& y) const {
    return Compare(x.id(), y.id()) + 2 * Compare(StateOf(x.map()), StateOf(y.map())) < 0;
}

void UIMapView::ItemRenderer(int index, std::shared_ptr<UIObject> item) {
    if (index < 0 || index >= static_cast<int>(configList.size()) || item == nullptr) {
        return;
    }
    auto com = item->TryAs<platform::uikit::UIComponent>();
    if (com == nullptr) {
        return;
    }
    const MapsOpenDB& row = configList[static_cast<std::size_t>(index)];
    if (auto text = com->GetChild("turnText")) {
        if (auto field = text->asTextField()) {
            field->set_text(fmt::format("{0}圈", row.group()));
        }
    }
    if (auto preview = com->GetChild("previewBtn")) {
        preview->data = row.map();
        preview->onClick.Add(EventListener::Callback::Of<&UIMapView::MapPreview>(this));
    }
    auto get = com->GetChild("getBtn");
    auto getCom = get ? get->asCom() : nullptr;
    if (getCom == nullptr) {
        return;
    }
    get->onClick.Add(EventListener::Callback::Of<&UIMapView::OnGetClick>(this));
    get->data = index;
    auto ctrl = getCom->GetController("ctrl");
    // A claimed map shows page 2 and takes no taps; the lap and amount settings below are skipped.
    if (StateOf(row.map()) == 1) {
        get->set_touchable(false);
        if (ctrl) {
            ctrl->set_selectedIndex(2);
        }
        return;
    }
    // Switched back on explicitly, since the item may have been drawn for a claimed map before.
    get->set_touchable(true);
    if (ctrl) {
        // Page 1 means claimable, 0 not yet reached. With 10 laps, a row whose group is 10 is
        // claimable and one of 11 is not.
        ctrl->set_selectedIndex(Laps() >= row.group() ? 1 : 0);
    }
    if (auto num = getCom->GetChild("numText")) {
        if (auto field = num->asTextField()) {
            field->set_text(fmt::format("{0}", row.num()));
        }
    }
}

void UIMapView::OnGetClick(EventContext& context) {
    const int index = IntOf(context.sender);
    if (index < 0 || index >= static_cast<int>(configList.size())) {
        return;
    }
    auto getCom = context.sender->asCom();
    auto ctrl = getCom ? getCom->GetController("ctrl") : nullptr;
    // Relies on the page the renderer chose instead of counting laps again; page 0 brings up a tip
    // and sends nothing.
    if (ctrl == nullptr || ctrl->selectedIndex() == 0) {
        UITips::Instance()->ClickTips(104);
        return;
    }
    const MapsOpenDB& row = configList[static_cast<std::size_t>(index)];
    // Records which map the claim is for before the request goes out. The row is not marked
    // claimed here; that happens when RefreshData reads the award data.
    KorvanManager::Instance().previewAwardmapid = row.map();
    proto->set_id(row.map());
    CommonHelper::SendData(*proto);
}

void UIMapView::MapPreview(EventContext& context) {
    // The tap that opens the preview must not also end it.
    context.StopPropagation();
    ctrl->set_selectedIndex(1);
    ChangeMap(true);
    // Camera and image are made at the first preview and reused by later ones until Dispose.
    if (mapCamera == nullptr) {
        mapCamera = CameraManager::Instance().CloneCamera();
    }
    if (renderImage == nullptr && mapPreview && mapPreview->mapGraph) {
        renderImage = RenderImage::Create(mapPreview->mapGraph, mapCamera);
    }
    self->onClick.Add(EventListener::Callback0::Of<&UIMapView::ChangePage>(this));
}

// TargetData is set before the event, so listeners to OnMainState already find the empty record in
// place.
void UIMapView::ChangeMap(bool isPreview) {
    KorvanManager::Instance().TargetData = tempMap;
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, isPreview ? 3 : 0);
}

// Detaches itself first, so taps back on the list page do not run it; MapPreview attaches it anew
// each time.
void UIMapView::ChangePage() {
    self->onClick.Remove(EventListener::Callback0::Of<&UIMapView::ChangePage>(this));
    KorvanManager::Instance().TargetData = nullptr;
    EventManager::Instance().TriggerEvent(EventEnum::OnMainState, 0);
    if (ctrl->selectedIndex() == 1) {
        ctrl->set_selectedIndex(0);
    }
}

// Closes only from the list page. During a preview the way out is ChangePage, which also clears
// TargetData and restores main state 0.
void UIMapView::OnCloseClick() {
    if (ctrl->selectedIndex() == 0) {
        RemoveSelf();
    }
}

}  // namespace diceboard
