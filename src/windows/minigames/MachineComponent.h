#pragma once

#include <memory>
#include <vector>

#include "game/board/TigerData.h"
#include "platform/core/Delegate.h"
#include "ui/FUI.h"
#include "windows/minigames/BeltComponent.h"

namespace diceboard {

// The slot machine's reel controller, on the machine view: builds the three reels from
// the strip table, drives them every frame and keeps the run state in the slot record.
class MachineComponent : public Component {
  public:
    // Reel 0 first.
    std::vector<std::shared_ptr<BeltComponent>> beltList;
    std::shared_ptr<diceboard::TigerData> data;

    void Awake() override;
    void Dispose() override;

    // Every frame: the reels in order.
    void Update();
    // All reels spin.
    void OnStartUp();
    void OnTigerStart() {}
    // Reel 0 has stopped.
    void OnTigerReduce();
    // The last reel has settled.
    void OnTigerStop();

  private:
    platform::Delegate<void()> update_;
};

}  // namespace diceboard
