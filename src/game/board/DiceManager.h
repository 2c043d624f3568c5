#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/board/Dice.h"
#include "platform/core/Delegate.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// Carries the turn from the end of the dice animation to the point display: every
// OnKORVAN_DICE_UPDATA is answered with one OnShowPoint. Also keeps one physics dice per
// skin.
class DiceManager : public SingletonTemplate<DiceManager>, public I_Manager {
  public:
    DiceManager();

    // The dice templates, formatted with the two-digit skin id.
    std::string skinPath = "Dice/Dice{0:D2}";
    std::map<int, std::shared_ptr<Dice>> diceDict;

    // Empties the dice and listens for the end of the dice animation.
    void Init() override;
    void Dispose() override {}

    // A new dice of the skin; a skin held already keeps its dice.
    void AddDice(int skinId);
    // Fires OnShowPoint.
    void OnHurlDice();

  private:
    platform::Delegate<void()> onDiceUpdate_;
};

}  // namespace diceboard
