/*
 * Owns up to three reels and steps them from the game loop, while their progress comes back as
 * events. Awake attaches a BeltComponent to each belt the view has, hands it its strip and then
 * subscribes; Dispose undoes the subscriptions. The reels' events become the State of the slot
 * record.
 */
#include "windows/minigames/MachineComponent.h"

#include "config/DBManager.h"
#include "config/TableLookup.h"
#include "game/board/PlayEventManager.h"
#include "shell/EventManager.h"
#include "shell/GameLoop.h"
#include "views/Slot/FUISlotMachine.h"

namespace diceboard {

using Listener = platform::Delegate<void()>;

void MachineComponent::Awake() {
    update_ = Listener::Of<&MachineComponent::Update>(this);
    data = PlayEventManager::Instance().TigerData;
    const auto& rows = DBManager::Instance().GetTigerListDB();
    auto view = GetOwner<Slot::FUISlotMachine>();
    auto self = std::static_pointer_cast<MachineComponent>(shared_from_this());
    const std::shared_ptr<Slot::FUIBelt> belts[] = {view ? view->Belt01 : nullptr,
                                                    view ? view->Belt02 : nullptr,
                                                    view ? view->Belt03 : nullptr};
    for (int i = 0; i < 3; ++i) {
        // A missing belt is skipped and the others keep their own number i, so a position in
        // beltList can differ from the reel's idx.
        if (belts[i] == nullptr) {
            continue;
        }
        auto belt = belts[i]->AddComponent<BeltComponent>();
        // Strips are looked up by 1 to 3, while reels count from 0. The component is attached
        // first, because its Awake clears the container and sets the y that SetData stacks from.
        belt->SetData(self, i, TableLookup::SlotStrip(rows, i + 1));
        beltList.push_back(belt);
    }
    GameLoop::onUpdate.Add(update_);
    auto& bus = EventManager::Instance();
    bus.AddEventListener(EventEnum::OnTigerStart,
                         Listener::Of<&MachineComponent::OnTigerStart>(this));
    bus.AddEventListener(EventEnum::OnTigerReduce,
                         Listener::Of<&MachineComponent::OnTigerReduce>(this));
    bus.AddEventListener(EventEnum::OnTigerStop,
                         Listener::Of<&MachineComponent::OnTigerStop>(this));
}

void MachineComponent::Dispose() {
    // The delegate is bound to this object, so it must not stay in the loop after the component is
    // gone.
    GameLoop::onUpdate.Remove(update_);
    auto& bus = EventManager::Instance();
    bus.RemoveEventListener(EventEnum::OnTigerStart,
                            Listener::Of<&MachineComponent::OnTigerStart>(this));
    bus.RemoveEventListener(EventEnum::OnTigerReduce,
                            Listener::Of<&MachineComponent::OnTigerReduce>(this));
    bus.RemoveEventListener(EventEnum::OnTigerStop,
                            Listener::Of<&MachineComponent::OnTigerStop>(this));
}

void MachineComponent::Update() {
    for (const auto& belt : beltList) {
        belt->Update();
    }
}

void MachineComponent::OnStartUp() {
    for (const auto& belt : beltList) {
        belt->OnStartUp();
    }
}

void MachineComponent::OnTigerReduce() {
    if (data) {
        data->State = RunState::Reduce;
    }
}

// Reel 2 sends this at the end of its tween, so State stays Reduce while that column is still
// moving up.
void MachineComponent::OnTigerStop() {
    if (data) {
        data->State = RunState::Normal;
    }
}

}  // namespace diceboard
