/*
 * Takes four server messages off the event bus and hands each to the record that keeps it: three
 * feed the slot machine's record, one the turntable's. Each handler casts the generic message to
 * its own type and passes it on, so the records hold the state and the manager only routes. Init()
 * has to run before the first message arrives, because the handlers use the records without
 * testing them.
 */
#include "game/board/PlayEventManager.h"

#include "game/MessageCast.h"
#include "game/board/RewardFlow.h"
#include "messages/ACTIVE.h"
#include "shell/EventManager.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (PlayEventManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    // The handler is a template argument, so the lambda captures nothing; it looks up the manager,
    // and through it the current record, when a message arrives.
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (PlayEventManager::Instance().*Handler)(std::move(message));
    });
}

}  // namespace

void PlayEventManager::Init() {
    // Both records exist before any listener is registered, so a message can't reach a handler
    // while its record is still null.
    TigerData = std::make_shared<diceboard::TigerData>();
    WheelData = std::make_shared<diceboard::WheelData>();
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<ACTIVE_SC_TIGER_JACKPOT_PROTO>(
        Listener<&PlayEventManager::TigerJackpotData>());
    bus.AddProtoListener<ACTIVE_SC_TIGER_MAX_PROTO>(
        Listener<&PlayEventManager::TigerHistoryMaxData>());
    bus.AddProtoListener<ACTIVE_SC_TIGER_PROTO>(Listener<&PlayEventManager::TigerResult>());
    bus.AddProtoListener<ACTIVE_SC_TURNTABLE_PROTO>(Listener<&PlayEventManager::ResultData>());
    // The previews of the mini-games' rewards go to the window that asked for each.
    RewardFlow::Instance().Init();
}

void PlayEventManager::TigerJackpotData(std::shared_ptr<sproto::SprotoRecord> message) {
    TigerData->SetJackpot(MessageAs<ACTIVE_SC_TIGER_JACKPOT_PROTO>(message));
}

void PlayEventManager::TigerHistoryMaxData(std::shared_ptr<sproto::SprotoRecord> message) {
    TigerData->SetHistroyMaxData(MessageAs<ACTIVE_SC_TIGER_MAX_PROTO>(message));
}

void PlayEventManager::TigerResult(std::shared_ptr<sproto::SprotoRecord> message) {
    TigerData->SetResultData(MessageAs<ACTIVE_SC_TIGER_PROTO>(message));
}

void PlayEventManager::ResultData(std::shared_ptr<sproto::SprotoRecord> message) {
    WheelData->SetResultData(MessageAs<ACTIVE_SC_TURNTABLE_PROTO>(message));
}

}  // namespace diceboard
