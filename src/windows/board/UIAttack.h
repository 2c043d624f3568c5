#pragma once

#include <memory>
#include <string>

#include "game/board/KorvanData.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/EventContext.h"
#include "views/AttackEffect/FUIAttack.h"

namespace diceboard {

class UIOtherTop;

// The attack on another player's board: the player picks one of five buildings, the
// hammer hits it, the gold won counts up on the target's top bar, the award card shows
// it, and a transition leads home.
class UIAttack : public AttackEffect::FUIAttack {
  public:
    std::shared_ptr<KorvanData> data;
    std::shared_ptr<UIOtherTop> otherTop;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Back to the choice of a building.
    void PlayResult();
    void OnClickTag(platform::uikit::EventContext& click);
    void PlayHitAni();
    void AniEvent(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string event);
    void AttackComplete(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void WinAniEndCall(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void ShowResult();
    void OnClickCall();
    void ShowTransition();
    void TirggerHome();

  private:
    void ChoiceButtonsVisible(bool visible);
};

}  // namespace diceboard
