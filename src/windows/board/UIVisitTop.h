#pragma once

#include "windows/board/UIOtherTop.h"

namespace diceboard {

// The top bar while the player visits another player's board (main state 4): the
// visited player's name and laps; going back plays the curtain and returns home.
class UIVisitTop : public UIOtherTop {
  public:
    void Show(int state) override;
    // Back home behind the map transition.
    void OnVisitBack();
    void GotoCall();
};

}  // namespace diceboard
