#pragma once

#include <any>
#include <memory>

#include "game/activity/ActivityData.h"
#include "views/ENAddition/FUIClockIn2.h"

namespace diceboard {

// The four-day clock-in toward a prize: one clock-in a day adds a piece to the picture,
// the fourth needs ten videos watched that day; afterwards a bar shows how far the prize
// has come, and the side buttons choose its style and (with the address page) where it
// goes. The server's clock-in record redraws the window.
class UIClockIn : public ENAddition::FUIClockIn2 {
  public:
    std::shared_ptr<ActivityData> activityData;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void OnClickSign();
    // A second after the tap: the clock-in request and its toast. It runs also when the
    // window has been closed meanwhile.
    static void AniOverCall(const std::any& param);
    void OnClickRedeem();
    void OnClickWatchStyle();
    void OnClickWatchAddrees();
    // Closes the window once, and with it any other window recorded as "ClockIn2".
    void OnClickClose();
};

}  // namespace diceboard
