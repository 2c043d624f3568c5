/*
 * Keeps the prop record current from server messages and ends a running selection or placement
 * when a prop use succeeds. The two list messages go straight into the record, which raises its
 * own events. The reply to a prop use works on the three flags instead, and a newly placed card
 * may open an animation window.
 */
#include "game/board/PropManager.h"

#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "game/MessageCast.h"
#include "messages/KORVAN.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "ui/PanelManager.h"
#include "views/Common/FUICardEffect.h"
#include "windows/board/CardEffect.h"
#include "windows/common/UITips.h"

namespace diceboard {

void PropManager::Init() {
    // The record comes before the listeners, since the list handlers dereference it unchecked.
    Data = std::make_shared<PropData>();
    // The manager lives for the whole process, so the bus may hold it by a plain call.
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<KORVAN_SC_PROP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().PropList(std::move(m)); }));
    bus.AddProtoListener<KORVAN_SC_USE_PROP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().UsePropCall(std::move(m)); }));
    bus.AddProtoListener<KORVAN_SC_PROP_MAP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().MapPropList(std::move(m)); }));
    bus.AddProtoListener<KORVAN_SC_NEW_PROP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().GridPlace(std::move(m)); }));
}

void PropManager::PropList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetPropList(*MessageAs<KORVAN_SC_PROP_PROTO>(message));
}

void PropManager::MapPropList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetMapPropList(*MessageAs<KORVAN_SC_PROP_MAP_PROTO>(message));
}

// A reply with an error returns before the flags are touched, so a running selection or placement
// stays as it was. Code 35 is the one error shown to the player as a tip; other errors are only
// logged.
void PropManager::UsePropCall(std::shared_ptr<sproto::SprotoRecord> message) {
    auto reply = MessageAs<KORVAN_SC_USE_PROP_PROTO>(message);
    const int code = reply->errCode();
    if (code == 35) {
        UITips::Instance()->ClickTips(55);
        return;
    }
    if (code != 0) {
        Logger::E("use prop error code {0}", code);
        return;
    }
    auto& bus = EventManager::Instance();
    if (IsClear) {
        // The flag drops before the event, so a listener that reads it while refreshing the cells
        // already sees the selection ended.
        IsClear = false;
        bus.TriggerEvent(EventEnum::OnUpGridProp);
    }
    if (IsPriview) {
        IsPriview = false;
        bus.TriggerEvent(EventEnum::OnUpGridProp);
    }
    // Placement takes two successful replies: the first moves 1 to 2, the second moves 2 to 0 and
    // refreshes the cells. The else keeps one reply from making both moves, whichever test comes
    // first.
    if (IsPlace == 2) {
        IsPlace = 0;
        bus.TriggerEvent(EventEnum::OnUpGridProp);
    } else if (IsPlace == 1) {
        IsPlace = 2;
    }
}

void PropManager::GridPlace(std::shared_ptr<sproto::SprotoRecord> message) {
    auto placed = MessageAs<KORVAN_SC_NEW_PROP_PROTO>(message);
    // Only the god cards (above 100009) are shown landing; the others appear with the
    // next prop map.
    if (placed->prop_id() <= 100009) {
        return;
    }
    auto window = PanelManager::Instance().ShowPanel<CardEffect>(
        Common::FUICardEffect::CreateGObject(), LayerEnum::Top, 3);
    // ShowPanel may give no window; the landing animation is then skipped.
    if (window != nullptr) {
        window->ShowAni(placed);
    }
}

std::optional<PropDB> PropManager::GetDB(int propId) {
    auto row = TableLookup::Prop(DBManager::Instance().GetPropDB(), propId);
    if (!row) {
        Logger::E("not find PropDB  {0} ", propId);
    }
    return row;
}

// Raises no event, unlike a successful reply, so cells already drawn for a selection are not
// refreshed from here.
void PropManager::ResetState() {
    IsPlace = 0;
    IsClear = false;
    IsPriview = false;
}

}  // namespace diceboard
