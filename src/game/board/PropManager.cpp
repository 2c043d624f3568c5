#include "game/board/PropManager.h"

#include "game/MessageCast.h"
#include "messages/KORVAN.h"
#include "shell/EventManager.h"

namespace diceboard {

void PropManager::Init() {
    Data = std::make_shared<PropData>();
    // The manager lives for the whole process, so the bus may hold it by a plain call.
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<KORVAN_SC_PROP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().PropList(std::move(m)); }));
    bus.AddProtoListener<KORVAN_SC_PROP_MAP_PROTO>(ProtoListener::Lambda(
        [](std::shared_ptr<sproto::SprotoRecord> m) { Instance().MapPropList(std::move(m)); }));
}

void PropManager::PropList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetPropList(*MessageAs<KORVAN_SC_PROP_PROTO>(message));
}

void PropManager::MapPropList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetMapPropList(*MessageAs<KORVAN_SC_PROP_MAP_PROTO>(message));
}

void PropManager::ResetState() {
    IsPlace = 0;
    IsClear = false;
    IsPriview = false;
}

}  // namespace diceboard
