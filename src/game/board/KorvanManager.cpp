#include "game/board/KorvanManager.h"

#include "game/MessageCast.h"
#include "game/board/MapManager.h"
#include "game/board/RoleManager.h"
#include "shell/EventManager.h"
#include "shell/GameManager.h"
#include "shell/Logger.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (KorvanManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (KorvanManager::Instance().*Handler)(std::move(message));
    });
}

}  // namespace

void KorvanManager::Init() {
    if (Data != nullptr) {
        Data->StopCountdown();  // the record of an earlier run counts no more
    }
    Data = KorvanData::Create();
    eventDict.clear();
    GridList.clear();
    previewAwardmapid = -1;
    goalData.reset();

    auto& bus = EventManager::Instance();
    bus.AddProtoListener<KORVAN_SC_MAP_PROTO>(Listener<&KorvanManager::KorvanMap>());
    bus.AddProtoListener<KORVAN_SC_DICEINFO_PROTO>(Listener<&KorvanManager::KorvanDiceInfo>());
    bus.AddProtoListener<KORVAN_SC_TARGET_PROTO>(Listener<&KorvanManager::SetTargetData>());
    bus.AddProtoListener<KORVAN_SC_ACTOR_LIST_PROTO>(Listener<&KorvanManager::OnActorList>());
    bus.AddProtoListener<KORVAN_SC_NEW_ACTOR_PROTO>(Listener<&KorvanManager::OnActorUnlock>());
}

void KorvanManager::InitKorvan() {
    const auto& layer = GameManager::Instance().MainLayer;
    MapManager::Instance().SetRootNode(layer);
    RoleManager::Instance().SetRootNode(layer);
}

int KorvanManager::GetThemeID() const {
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->theme_id() <= 0) {
        Logger::E("theme id error!");
        return 1;
    }
    return map->theme_id();
}

int KorvanManager::GetGridId() const {
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->grid_id() <= 0) {
        Logger::E("grid id error!");
        return 1;
    }
    return map->grid_id();
}

int KorvanManager::GetBrickId() const {
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->brick_id() <= 0) {
        Logger::E("grid id error!");
        return 1;
    }
    return map->brick_id();
}

int KorvanManager::RoleId() const {
    if (GameManager::Instance().IsReview()) {
        return 3;
    }
    const auto& map = Data ? Data->map : nullptr;
    if (map == nullptr || map->actor_id() <= 0) {
        Logger::E("{0} role id error!", isOther() ? "True" : "False");
        return 1;
    }
    return map->actor_id();
}

void KorvanManager::set_RoleId(int value) {
    if (value <= 0) {
        Logger::E("role id set error!{0}", value);
        return;
    }
    if (Data == nullptr || Data->map == nullptr) {
        Logger::E("role id set error!{0}: no map record yet", value);
        return;
    }
    Data->map->set_actor_id(value);
    EventManager::Instance().TriggerEvent(EventEnum::OnRoleChange);
}

void KorvanManager::KorvanMap(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetMAPData(MessageAs<KORVAN_SC_MAP_PROTO>(message));
}

void KorvanManager::KorvanDiceInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetDiceInfoData(MessageAs<KORVAN_SC_DICEINFO_PROTO>(message));
}

void KorvanManager::SetTargetData(std::shared_ptr<sproto::SprotoRecord> message) {
    TargetData = message ? MessageAs<KORVAN_SC_TARGET_PROTO>(message) : nullptr;
}

void KorvanManager::OnActorList(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->ActorList = MessageAs<KORVAN_SC_ACTOR_LIST_PROTO>(message);
}

void KorvanManager::OnActorUnlock(std::shared_ptr<sproto::SprotoRecord> message) {
    // An unlock changes nothing here; the message is only checked.
    MessageAs<KORVAN_SC_NEW_ACTOR_PROTO>(message);
}

}  // namespace diceboard
