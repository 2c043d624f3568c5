#pragma once

#include <map>
#include <memory>

#include "game/activity/RedItem.h"
#include "game/activity/RedType.h"
#include "platform/uikit/UIObject.h"
#include "shell/I_Manager.h"
#include "shell/SingletonTemplate.h"

namespace diceboard {

// The red dots: one badge per kind of notice, each counted from the game state by its
// kind's rule and recounted whenever an event announces a change that the rule reads. On
// the first-login day a kind's badge also shows until its button is tapped once.
class RedPointManager : public SingletonTemplate<RedPointManager>, public I_Manager {
  public:
    RedPointManager() = default;

    // The badge of each registered kind.
    std::map<RedType, std::shared_ptr<RedItem>> redDict;
    // The first-time flag of each kind: set at its first registration on a first-login
    // day, cleared by a tap on its button.
    std::map<RedType, bool> firstDict;

    // Empty maps, then the recount listeners.
    void Init() override;
    // Forgets the badges; the first-time flags stay until the next Init().
    void Dispose() override;

    // A window or HUD part marks one of its buttons with a kind's badge. The first button
    // of a kind keeps the badge while it lives; a button released since then passes the
    // badge to the new one.
    void RegisterNode(const std::shared_ptr<platform::uikit::UIObject>& btn, RedType key,
                      RedType parentKey = RedType::None);
    std::shared_ptr<RedItem> GetRedItem(RedType key) const;
    // Recounts a registered kind; nothing for another.
    void CountNum(RedType key);
    // The count of a kind.
    int NumCall(RedType key) const;

    // Recount entry points of the events.
    void RefreshTask() { CountNum(RedType::Task); }
    void RefreshSign() { CountNum(RedType::Sign); }
    void RefreshAim() { CountNum(RedType::Aim); }
    void RefreshPrivilege() { CountNum(RedType::Privilege); }
    void RefreshLeft() { CountNum(RedType::More); }
    void RefresProp() { CountNum(RedType::Prop); }
    void RefresClockIn() { CountNum(RedType::ClockIn); }
    void RefreshLuckySpin() {
        CountNum(RedType::LuckySpin);
        CountNum(RedType::LuckySpinBtn);
    }
    void RefreshPuzzlesTask() { CountNum(RedType::PuzzlesTask); }
    void RefreshFreeAD() { CountNum(RedType::FreeAD); }
    void RefreshPiggybank() { CountNum(RedType::PiggyBank); }

  private:
    // The rule of a kind, from the records.
    static int RuleCount(RedType key);
    static int TaskCount();
    static int AimCount();
    static int PuzzlesTaskCount();
    static int FreeADCount();
};

}  // namespace diceboard
