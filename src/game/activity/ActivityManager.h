#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "game/activity/ActivityData.h"
#include "messages/ACTIVE.h"
#include "platform/core/Delegate.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"
#include "sproto/SprotoRecord.h"

namespace diceboard {

// The daily activities: stores each activity message in the activity record, and opens
// the piggy bank and the ad-free ladder when the player is back on the main screen after
// the server asked for them.
class ActivityManager : public SingletonTemplate<ActivityManager>, public I_Manager {
  public:
    ActivityManager();

    // The activity record; a fresh one (with its countdown) at every Init().
    std::shared_ptr<ActivityData> Data;
    // The ad-free ladder is to pop up at the next chance.
    bool isPopupADFree = false;
    // The piggy bank is to pop up at the next chance.
    bool isPopupPiggy = false;

    // The third column of the ad-free ladder is open: the latest ad-free record says
    // unlock 1 (a server that never sends the flag keeps it closed).
    bool IsVip() const { return Data && Data->freeAD && Data->freeAD->unlock() == 1; }

    // A fresh record, then the message listeners and the two pop-up checks.
    void Init() override;
    // Nothing: the listeners go when the game manager empties the event bus.
    // The record stops counting.
    void Dispose() override;

    // A puzzle-piece claim: sent while the pieces are not full (true); otherwise the
    // phone-puzzle order is asked for instead (false). The claim's preview goes to the
    // asker through the shared reward flow.
    bool SendPuzzle(const ACTIVE_CS_EXPECT_MONEY_PROTO& netProto, std::string_view asker);

    // Message handlers.
    void ActivityBaseData(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivitySignData(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivityAimData(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivityPrivilege(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivityClock(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivityLotteryBase(std::shared_ptr<sproto::SprotoRecord> msg);
    void ActivitySpin(std::shared_ptr<sproto::SprotoRecord> msg);
    void OnACTIVITY_SC_AD_FREE_PROTO(std::shared_ptr<sproto::SprotoRecord> msg);
    void OnACTIVITY_SC_PIGGY_ADD_PROTO(std::shared_ptr<sproto::SprotoRecord> msg);
    void OnACTIVITY_SC_PIGGY_PROTO(std::shared_ptr<sproto::SprotoRecord> msg);
    void OnACTIVITY_SC_AD_FREE_OUT_PROTO(std::shared_ptr<sproto::SprotoRecord> msg);
    void OnACTIVITY_SC_PIGGY_GET_PROTO(std::shared_ptr<sproto::SprotoRecord> msg);

    // At every window close, piggy bank first.
    void CheckPiggyPopup(std::string viewName);
    void OnPopupADFree(std::string viewName);

  private:
    platform::Delegate<void(std::string)> checkPiggyPopup_;
    platform::Delegate<void(std::string)> onPopupADFree_;
};

}  // namespace diceboard
