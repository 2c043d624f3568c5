#pragma once

#include <memory>

#include "messages/KORVAN.h"
#include "platform/skeleton/TrackEntry.h"
#include "views/Common/FUICardEffect.h"

namespace diceboard {

// A god card landing on a board cell: the god's animation plays once over the screen
// (a tap skips to its end), then the card flies to its cell and the board redraws its
// props.
class CardEffect : public Common::FUICardEffect {
  public:
    // The landing being shown.
    std::shared_ptr<KORVAN_SC_NEW_PROP_PROTO> proto;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void ShowAni(std::shared_ptr<KORVAN_SC_NEW_PROP_PROTO> _proto);
    void OnClick();
    void OnCompleate(std::shared_ptr<platform::skeleton::TrackEntry> entry);
    void AniCall();

    // The god's animation by card id; empty for any other card.
    static const char* AnimationOf(int propId);

  private:
    bool flying_ = false;
};

}  // namespace diceboard
