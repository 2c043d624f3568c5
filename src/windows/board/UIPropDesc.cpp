/*
 * Drives three prop windows: a description, a confirmation that asks for a video, and an icon
 * flying to a board cell. The first two keep a single shared window each: Instance opens it when
 * needed, SetData fills it and plays t0, and a tap on the stage plays t1 and then closes it. The
 * description's get button leads to the confirmation. The flight stands apart and moves
 * PropManager's IsPlace on when it ends.
 */
#include "windows/board/UIPropDesc.h"

#include <utility>

#include "config/IconAddress.h"
#include "game/ads/VideoManager.h"
#include "game/board/MapManager.h"
#include "game/board/PropManager.h"
#include "platform/uikit/UIRoot.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIMainUI.h"
#include "views/MaskComponent.h"
#include "windows/common/CloseWindow.h"

namespace diceboard {

using platform::uikit::EventListener;
using platform::uikit::Transition;
using platform::uikit::UIRoot;

namespace {

// Centred across the screen and, with the main window open, above its bottom bar.
void PlaceAboveBottom(FUI& window, double lift) {
    auto root = UIRoot::Instance();
    // A root 1080 wide and a window 600 wide give x = 240.
    window.NodeGO->set_x((root->width() - window.NodeGO->width()) * 0.5);
    auto main = PanelManager::Instance().GetPanel<Main::FUIMainUI>("MainUI");
    if (main != nullptr && main->mainBottom != nullptr && main->mainBottom->NodeGO != nullptr) {
        // The lift tells the two windows apart: with the bar at y 1700, a lift of 80 gives 1445
        // and one of 50 gives 1475. Without the main window y stays as it was.
        window.NodeGO->set_y(main->mainBottom->NodeGO->y() - 175 - lift);
    }
    // The mask may be absent or of another type; the cast then gives null and the page is left
    // alone.
    auto matte = std::dynamic_pointer_cast<MaskComponent>(window.maskNode);
    if (matte != nullptr && matte->ctrl != nullptr) {
        matte->ctrl->set_selectedIndex(1);
    }
}

}  // namespace

// ---- description ---------------------------------------------------------------------

std::shared_ptr<UIPropDesc> UIPropDesc::instance;

// A failed opening isn't remembered, so the next call tries again. Callers share the window and
// must call SetData to show their own row.
std::shared_ptr<UIPropDesc> UIPropDesc::Instance() {
    if (instance == nullptr) {
        instance = PanelManager::Instance().ShowPanel<UIPropDesc>(
            Main::FUIPropSynopsisEff::CreateGObject(), LayerEnum::Tips, 3);
        if (instance != nullptr && instance->NodeGO != nullptr) {
            PlaceAboveBottom(*instance, 80);
        }
    }
    return instance;
}

void UIPropDesc::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIPropSynopsisEff::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    viewNode->getBtn->self->onClick.Add(EventListener::Callback::Of<&UIPropDesc::OnClickGet>(this));
    UIRoot::Instance()->onClick.Add(EventListener::Callback0::Of<&UIPropDesc::OnClickStage>(this));
}

void UIPropDesc::Dispose() {
    Main::FUIPropSynopsisEff::Dispose();
    UIRoot::Instance()->onClick.Remove(
        EventListener::Callback0::Of<&UIPropDesc::OnClickStage>(this));
    // A window that is no longer the shared one must not clear its successor. This comes last, as
    // it may release the last reference to this object.
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void UIPropDesc::SetData(const PropDB& row) {
    PanelManager::Instance().Remove(std::string("PropGetConfirmEff"));
    // The shared window may be halfway through closing when it is filled again, so t1 is stopped
    // before t0 plays.
    t1->Stop();
    t0->Play();
    viewNode->nameText->set_text(row.name());
    viewNode->descText->set_text(row.text());
    viewNode->useText->set_text(row.explain());
    viewNode->iconLoader->set_url(IconAddress::Reward(row.prop_id()));
    itemData = row;
}

void UIPropDesc::OnClickGet(platform::uikit::EventContext& click) {
    // Otherwise the click would travel on to the root, where OnClickStage of this window, and of
    // the confirmation opened below, is listening.
    click.StopPropagation();
    if (itemData) {
        UIPropGet::Instance()->SetData(*itemData);
    }
}

void UIPropDesc::OnClickStage() {
    if (t1->playing()) {
        return;  // closing already
    }
    auto keep = shared_from_this();
    // The lambda holds the window until the closing transition has ended.
    t1->Play(Transition::Callback::Lambda([keep] { CloseWindow(keep); }));
}

// ---- get confirmation ----------------------------------------------------------------

std::shared_ptr<UIPropGet> UIPropGet::instance;

std::shared_ptr<UIPropGet> UIPropGet::Instance() {
    if (instance == nullptr) {
        instance = PanelManager::Instance().ShowPanel<UIPropGet>(
            Main::FUIPropGetConfirmEff::CreateGObject(), LayerEnum::Top, 3);
        if (instance != nullptr && instance->NodeGO != nullptr) {
            PlaceAboveBottom(*instance, 50);
        }
    }
    return instance;
}

void UIPropGet::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIPropGetConfirmEff::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    viewNode->confirmBtn->self->onClick.Add(
        EventListener::Callback0::Of<&UIPropGet::OnGetClick>(this));
    UIRoot::Instance()->onClick.Add(EventListener::Callback0::Of<&UIPropGet::OnClickStage>(this));
}

void UIPropGet::Dispose() {
    Main::FUIPropGetConfirmEff::Dispose();
    UIRoot::Instance()->onClick.Remove(EventListener::Callback0::Of<&UIPropGet::OnClickStage>(this));
    if (instance.get() == this) {
        instance = nullptr;
    }
}

void UIPropGet::SetData(const PropDB& row) {
    t1->Stop();
    t0->Play();
    viewNode->iconLoader->set_url(IconAddress::Reward(row.prop_id()));
    viewNode->descText->set_text(row.text());
    itemData = row;
}

// An id without a row changes nothing: the window keeps the row it had.
void UIPropGet::SetData(int propId) {
    if (auto row = PropManager::GetDB(propId)) {
        SetData(*row);
    }
}

// Unlike the description's get button, this one doesn't stop the click, so it can go on to the
// root and close the window through OnClickStage.
void UIPropGet::OnGetClick() {
    if (itemData) {
        // The video id follows from the prop id by a fixed offset: prop 100001 asks for video 12.
        // New props must keep the two ranges in step.
        VideoManager::Instance().ShowAD(itemData->prop_id() - 99989, nullptr);
    }
}

void UIPropGet::OnClickStage() {
    // With the listener gone, further taps can't start the closing transition anew.
    UIRoot::Instance()->onClick.Remove(EventListener::Callback0::Of<&UIPropGet::OnClickStage>(this));
    auto keep = shared_from_this();
    t1->Play(Transition::Callback::Lambda([keep] { CloseWindow(keep); }));
}

// ---- use effect ----------------------------------------------------------------------

void UIPropUseEff::Awake(std::shared_ptr<platform::uikit::UIObject> go) {
    Main::FUIPropUseEff::Awake(std::move(go));
    if (NodeGO == nullptr) {
        return;
    }
    SetMaskFullScreen(false);
    // A tap on the effect ends it early, by the same path as the end of the flight.
    NodeGO->onClick.Add(EventListener::Callback0::Of<&UIPropUseEff::OnComplete>(this));
}

void UIPropUseEff::ShowAni(const KORVAN_CS_USE_PROP_PROTO& message,
                           const std::shared_ptr<platform::uikit::UIObject>& icon) {
    iconLoader->set_url(IconAddress::Reward(message.prop_id()));
    // Both ends of the flight must be set before the transition plays. When the cell can't be
    // found, endPos keeps the value it has in the transition.
    const auto start = CommonHelper::T2F(NodeGO, icon);
    iconAni->SetValue("startPos", {start.x, start.y});
    auto cell = MapManager::Instance().GetGrid(message.grid_id(), false);
    if (cell != nullptr && cell->SelfTF != nullptr) {
        const auto end = CommonHelper::W2F(cell->SelfTF->position());
        iconAni->SetValue("endPos", {end.x, end.y});
    }
    iconAni->Play(Transition::Callback::Of<&UIPropUseEff::OnComplete>(this));
}

void UIPropUseEff::OnComplete() {
    // The tap and the end of the flight both land here; the first one counts.
    if (done_) {
        return;
    }
    done_ = true;
    auto keep = shared_from_this();
    auto& props = PropManager::Instance();
    auto& bus = EventManager::Instance();
    // Each finished effect moves IsPlace one step, 1 to 2 or 2 to 0; other values stay. The change
    // comes before OnUpGridProp, so listeners read the new value.
    if (props.IsPlace == 1) {
        props.IsPlace = 2;
    } else if (props.IsPlace == 2) {
        props.IsPlace = 0;
        bus.TriggerEvent(EventEnum::OnUpGridProp);
    }
    bus.TriggerEvent(EventEnum::OnUpGridProp);
    CloseWindow(keep);
}

}  // namespace diceboard
