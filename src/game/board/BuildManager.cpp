/*
 * Takes the server's building messages, writes them into the shared BuildData record and fires the
 * events that announce the change. Init has to run first: it creates the record and registers the
 * handlers, which use Data without a null check. Each handler casts the generic record to its own
 * message type, then stores it, adjusts the stored record or only reports it. The level-up window
 * is reached through openGoldUI, when a gold offer arrives and when a repair succeeds.
 */
#include "game/board/BuildManager.h"

#include "game/ServerValue.h"
#include "game/MessageCast.h"
#include "game/board/KorvanManager.h"
#include "game/player/PlayerManager.h"
#include "messages/BUILD.h"
#include "shell/EventManager.h"
#include "shell/Logger.h"
#include "ui/FUI.h"
#include "ui/PanelManager.h"
#include "views/Main/FUIBuildGetGold.h"
#include "views/Main/FUIBuildUpdate.h"
#include "views/MaskComponent.h"
#include "windows/board/UIBuildGetGold.h"
#include "windows/board/UIBuildUpdate.h"
#include "windows/common/UITips.h"

namespace diceboard {

namespace {

// The manager lives for the whole process, so the bus may hold it by a plain call.
template <void (BuildManager::*Handler)(std::shared_ptr<sproto::SprotoRecord>)>
ProtoListener Listener() {
    // The handler is a template argument, so the lambda captures nothing and looks the singleton
    // up at each call.
    return ProtoListener::Lambda([](std::shared_ptr<sproto::SprotoRecord> message) {
        (BuildManager::Instance().*Handler)(std::move(message));
    });
}

void Fire(EventName<> name) {
    EventManager::Instance().TriggerEvent(name);
}

}  // namespace

// The record is made before the first listener is added, so a message that reaches a handler finds
// a Data to write into. Code that kept a pointer to an earlier record goes on seeing that old
// object, which gets no more updates from here.
void BuildManager::Init() {
    Data = std::make_shared<BuildData>();
    openGoldUI = nullptr;
    auto& bus = EventManager::Instance();
    bus.AddProtoListener<BUILD_SC_PROTO>(Listener<&BuildManager::BuildInfo>());
    bus.AddProtoListener<BUILD_SC_UP_INFO_PROTO>(Listener<&BuildManager::BuildUpInfo>());
    bus.AddProtoListener<BUILD_SC_UP_PROTO>(Listener<&BuildManager::BuildUpResponse>());
    bus.AddProtoListener<BUILD_SC_REFORM_PROTO>(Listener<&BuildManager::BuildReformResponse>());
    bus.AddProtoListener<BUILD_SC_UP_RESULT_PROTO>(Listener<&BuildManager::BuildUpResult>());
    bus.AddProtoListener<BUILD_SC_GOLD_GET_PROTO>(Listener<&BuildManager::GetGoldInfo>());
    bus.AddProtoListener<BUILD_SC_FREE_GOLD_PROTO>(Listener<&BuildManager::FreeCallback>());
    bus.AddProtoListener<BUILD_SC_CHANGE_GOLD_PROTO>(Listener<&BuildManager::RedCallback>());
    bus.AddProtoListener<BUILD_SC_GOLD_INFO_PROTO>(Listener<&BuildManager::GetGoldCallback>());
    bus.AddProtoListener<BUILD_SC_REPAIR_INFO_PROTO>(Listener<&BuildManager::RepairInfo>());
    bus.AddProtoListener<BUILD_SC_REPAIR_PROTO>(Listener<&BuildManager::RepairReponese>());
}

void BuildManager::OnShowBuildUp() {
    // The order of the tests matters: Data and BaseInfo are proven non-null before status() is
    // read. Any status other than 0 blocks the window.
    if (KorvanManager::Instance().isOther() || Data == nullptr || Data->BaseInfo == nullptr ||
        Data->BaseInfo->status() != 0) {
        return;
    }
    PanelManager::Instance().ShowPanel<UIBuildUpdate>(Main::FUIBuildUpdate::CreateGObject(),
                                                      LayerEnum::Panel, 3);
}

void BuildManager::ShowGetGold() {
    if (openGoldUI != nullptr) {
        // The cast gives null when there is no mask or it is of another type. Then only the matte
        // step is skipped, and the gold window opens all the same.
        auto matte = std::dynamic_pointer_cast<MaskComponent>(openGoldUI->maskNode);
        if (matte != nullptr && matte->ctrl != nullptr) {
            matte->ctrl->set_selectedIndex(1);
        }
    }
    PanelManager::Instance().ShowPanel<UIBuildGetGold>(Main::FUIBuildGetGold::CreateGObject(),
                                                       LayerEnum::Panel, 3);
}

void BuildManager::BuildInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    // The record is in place before either event is fired: first OnAddShield, if isTrigger was
    // set, then OnBuildState.
    Data->SetBaseInfo(MessageAs<BUILD_SC_PROTO>(message));
    Fire(EventEnum::OnBuildState);
}

void BuildManager::BuildUpInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetUpInfo(MessageAs<BUILD_SC_UP_INFO_PROTO>(message));
}

void BuildManager::BuildUpResponse(std::shared_ptr<sproto::SprotoRecord> message) {
    MessageAs<BUILD_SC_UP_PROTO>(message);  // the level-up result follows on its own
}

void BuildManager::BuildReformResponse(std::shared_ptr<sproto::SprotoRecord> message) {
    auto reply = MessageAs<BUILD_SC_REFORM_PROTO>(message);
    if (reply->errCode() == 0) {
        if (auto info = Data->BaseInfo) {
            // Both counters step on the stored object itself, so everyone holding it sees the
            // change: remould 3 and remould_all 13 become 4 and 14 without a new building record.
            info->set_remould(SaturatingAdd(info->remould(), 1));
            info->set_remould_all(SaturatingAdd(info->remould_all(), 1));
            // The object is the one already stored, so no field changes here; going through
            // SetBaseInfo means a pending isTrigger is announced and cleared by a reform step too.
            Data->SetBaseInfo(info);
        } else {
            // Nothing to step before the first building record.
            Logger::E("BUILD_SC_REFORM_PROTO before any building record");
        }
    }
    UITips::Instance()->AddTipsData(14);
    Fire(EventEnum::OnBuildReform);
}

void BuildManager::BuildUpResult(std::shared_ptr<sproto::SprotoRecord> message) {
    auto result = MessageAs<BUILD_SC_UP_RESULT_PROTO>(message);
    UITips::Instance()->ClickTips(138);
    // SetUpResult resets remould and fires OnBuildUpRefersh itself, so no event is fired here.
    Data->SetUpResult(result);
}

void BuildManager::GetGoldInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    // The offer is stored before the window is created, and OnGetGold goes out last, when both the
    // data and the window are there.
    Data->SetGetGoldInfo(MessageAs<BUILD_SC_GOLD_GET_PROTO>(message));
    ShowGetGold();
    Fire(EventEnum::OnGetGold);
}

void BuildManager::FreeCallback(std::shared_ptr<sproto::SprotoRecord> message) {
    MessageAs<BUILD_SC_FREE_GOLD_PROTO>(message);
    Fire(EventEnum::OnBuildFreeGoldCall);
}

void BuildManager::RedCallback(std::shared_ptr<sproto::SprotoRecord> message) {
    auto reply = MessageAs<BUILD_SC_CHANGE_GOLD_PROTO>(message);
    if (reply->errCode() == 0) {
        UITips::Instance()->ShowCost(2, 10000);
    }
    // Fired after a refusal as well; only the cost display depends on errCode 0.
    Fire(EventEnum::OnBuildGetRedCall);
}

void BuildManager::GetGoldCallback(std::shared_ptr<sproto::SprotoRecord> message) {
    auto info = MessageAs<BUILD_SC_GOLD_INFO_PROTO>(message);
    // The added amount is passed along with the total, unlike on the board's gold cell, which
    // passes -1 because its counters must wait for the pawn.
    PlayerManager::Instance().Data->SetGold(info->gold(), info->add_gold());
}

void BuildManager::RepairInfo(std::shared_ptr<sproto::SprotoRecord> message) {
    Data->SetRepairInfo(MessageAs<BUILD_SC_REPAIR_INFO_PROTO>(message));
}

void BuildManager::RepairReponese(std::shared_ptr<sproto::SprotoRecord> message) {
    auto reply = MessageAs<BUILD_SC_REPAIR_PROTO>(message);
    if (reply->errCode() != 0) {
        Logger::E("BUILD_SC_REPAIR_PROTO {0}", reply->errCode());
        return;
    }
    // Only status 1 is turned back to 0, any other value stays. With 0 in place OnShowBuildUp lets
    // the player in again without waiting for the next building record.
    if (Data->BaseInfo != nullptr && Data->BaseInfo->status() == 1) {
        Data->BaseInfo->set_status(0);
    }
    if (openGoldUI != nullptr) {
        // The local copy keeps the window alive while RemoveSelf runs, since the window clears
        // openGoldUI when it closes and that pointer could be its last owner.
        auto window = openGoldUI;
        window->RemoveSelf();
    }
    Fire(EventEnum::OnBuildState);
    UITips::Instance()->ClickTips(107);
}

}  // namespace diceboard
