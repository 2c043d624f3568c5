#include "game/ads/StartupWindows.h"

#include "ui/PanelManager.h"
#include "views/ENAddition/FUIClockIn2.h"
#include "views/ENAddition/FUIPiggybank.h"

namespace diceboard {

// Until the clock-in and piggy-bank windows (UIClockIn, UIPiggybank) join the client,
// their generated views stand in for them, under the same window names.
void StartupWindows::OpenClockIn() {
    PanelManager::Instance().ShowPanel<ENAddition::FUIClockIn2>(
        ENAddition::FUIClockIn2::CreateGObject(), LayerEnum::Panel, 3);
}

void StartupWindows::OpenPiggybank() {
    PanelManager::Instance().ShowPanel<ENAddition::FUIPiggybank>(
        ENAddition::FUIPiggybank::CreateGObject(), LayerEnum::Panel, 3);
}

}  // namespace diceboard
