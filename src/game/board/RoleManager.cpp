/*
 * Makes the pawn's layer and the pawn itself, and moves the pawn to the recorded cell on each map
 * update.
 */
#include "game/board/RoleManager.h"

#include "game/board/KorvanManager.h"
#include "platform/core/Delegate.h"
#include "shell/EventManager.h"
#include "game/CommonHelper.h"

namespace diceboard {

void RoleManager::Init() {
    // The manager lives for the whole process, so the bus may hold it by a plain call.
    EventManager::Instance().AddEventListener(
        EventEnum::OnKORVAN_MAP_UPDATA,
        platform::Delegate<void()>::Lambda([this] { OnKORVAN_MAP_UPDATA(); }));
}

void RoleManager::SetRootNode(const std::shared_ptr<platform::scene::Node>& owner) {
    RootNode = platform::scene::Node::Create("RoleLayer");
    CommonHelper::Normal(RootNode, owner);
    RootNode->localPosition = {-10, 0, 0};
    // The map record may have arrived before the layer existed, so the update is run once by hand.
    OnKORVAN_MAP_UPDATA();
}

void RoleManager::OnKORVAN_MAP_UPDATA() {
    const auto& data = KorvanManager::Instance().Data;
    // An update can come before the layer is made or after its node is destroyed; the pawn needs a
    // living layer as its parent.
    if (RootNode == nullptr || RootNode->IsDestroyed() || data == nullptr || data->map == nullptr) {
        return;
    }
    auto& korvan = KorvanManager::Instance();
    if (selfRole == nullptr) {
        selfRole = Role::Create(korvan.RoleId());
    }
    selfRole->GoTo(korvan.GetGridId());
}

// The event goes first because the pawn replaces its node while handling it; GoTo() then places
// the new node, using the cell from GetGridId().
void RoleManager::RefreshData() {
    EventManager::Instance().TriggerEvent(EventEnum::OnRoleChange);
    if (selfRole != nullptr) {
        selfRole->GoTo(KorvanManager::Instance().GetGridId());
    }
}

void RoleManager::SetActive(bool isShow) {
    if (selfRole != nullptr) {
        selfRole->SetActive(isShow);
    }
}

}  // namespace diceboard
