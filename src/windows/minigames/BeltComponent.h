#pragma once

#include <memory>
#include <vector>

#include "game/board/TigerData.h"
#include "platform/uikit/UILoader.h"
#include "ui/FUI.h"
#include "views/Slot/FUIBelt.h"

namespace diceboard {

class MachineComponent;

// One reel of the slot machine: the icons of its strip, moved down by whole pixels every
// frame, wrapped to the top below the wrap line, and braked so that the drawn symbol stops
// at a fixed place, then settled 81 pixels up. Coordinates are the icon container's, y
// growing downwards.
class BeltComponent : public Component {
  public:
    // The strip's icons and symbols, in strip order.
    std::vector<std::shared_ptr<platform::uikit::UILoader>> gridList;
    std::vector<int> iconList;
    std::shared_ptr<Slot::FUIBelt> owner;
    // Reel 0, 1 or 2.
    int idx = 0;
    std::shared_ptr<diceboard::TigerData> data;
    // Not kept: the reels reach the machine through the event bus.
    std::shared_ptr<MachineComponent> machine;
    int offHeight = 49;
    // Driven by the per-frame update.
    bool isRun = false;
    // An icon below maxY jumps to minY.
    float maxY = 0;
    float minY = 0;
    // Pixels per frame, and what braking takes off it each frame.
    float speed = 0;
    float minTime = 0;
    float reduce = 0;
    // The result icon brakes while it lies below this line.
    float reduceDis = 0;
    // 0 spinning, 1 braking, 2 stopped, 3 settling.
    int state = 0;
    // Strip index of the result symbol; a result is waiting.
    int resultTag = 0;
    bool isData = false;
    int initY = 0;
    int tagPos = 0;
    // How far the strip settles up after the stop.
    int backDis = 81;

    // The icon's size, its x and the spacing of the strip.
    static constexpr int kIconSize = 101;
    static constexpr int kIconX = 19;
    static constexpr int kSpacing = 111;

    void Awake() override;
    void Dispose() override;

    // The reel's number and strip: one icon per symbol, stacked upwards from initY.
    void SetData(const std::shared_ptr<MachineComponent>& machine, int i,
                 const std::vector<int>& strip);
    // A new icon of that symbol in the reel's container.
    std::shared_ptr<platform::uikit::UILoader> CretateGrid(int id);
    // A new spin from the strip's rest positions; a waiting result is kept.
    void OnStartUp();
    void Update();
    void Move();
    // Once, as braking begins: re-lays the strip with the result icon on top and works out
    // its braking line.
    void Calculation();
    // This reel's symbol of the stored result.
    void OnTigerDataBack();

  private:
    float IconY(int index) const;
    std::shared_ptr<platform::uikit::UIComponent> Container() const;
};

}  // namespace diceboard
