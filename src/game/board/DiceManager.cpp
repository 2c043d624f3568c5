#include "game/board/DiceManager.h"

#include "shell/EventManager.h"

namespace diceboard {

// The manager lives for the whole process, so the bus may hold it by a plain call.
DiceManager::DiceManager()
    : onDiceUpdate_(platform::Delegate<void()>::Lambda([this] { OnHurlDice(); })) {}

void DiceManager::Init() {
    diceDict.clear();
    EventManager::Instance().AddEventListener(EventEnum::OnKORVAN_DICE_UPDATA, onDiceUpdate_);
}

void DiceManager::AddDice(int skinId) {
    diceDict.try_emplace(skinId, std::make_shared<Dice>(skinId));
}

void DiceManager::OnHurlDice() {
    EventManager::Instance().TriggerEvent(EventEnum::OnShowPoint);
}

}  // namespace diceboard
