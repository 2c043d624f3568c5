#pragma once

#include <memory>

#include "game/board/TyEventData.h"
#include "platform/scene/Node.h"
#include "platform/uikit/Vector2.h"
#include "views/Main/FUIGridEventTips.h"

namespace diceboard {

// The floating gain tip: it flies across the screen, sheds five small icons towards the
// main window's counter half way, and at its end tells the top bar to count the gain up.
class GridEventTipsComponent : public Main::FUIGridEventTips {
  public:
    // Where the small icons start, in screen points.
    platform::uikit::Vector2 startPos;
    TyEventData data;
    // The counter to count up at the end: 1 gold, 2 diamonds.
    int lastMoney = 0;

    // Starts the tip from the middle of the screen for `num` diamonds of an envelope.
    void OpenNimbra(int num);
    // A start anchored on a cell: the gain, its counter, then the cell's scene point and
    // the tip's place in a row of tips (a later one starts a little later).
    void SetData(const TyEventData& data, int lastMoney);
    void SetPos(platform::scene::Vector3 worldPos, int idx);
    // Jumps a playing tip to its end.
    void OnClickDice();

  private:
    void Fly(double delay);
    void OnTransPoint();
    void PlayCall();
};

}  // namespace diceboard
