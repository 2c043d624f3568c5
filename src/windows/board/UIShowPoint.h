#pragma once

#include <memory>

#include "messages/KORVAN.h"
#include "platform/skeleton/TrackEntry.h"
#include "views/Main/FUIShowPoint.h"

namespace diceboard {

// The point display between the dice animation and the pawn's first hop: it shows the
// rolled point, for a doubled or tripled roll plays "double" or "triple" and shows the
// point times the multiplier, fires OnArrowTag, and when its show transition is done
// fires OnBeginMove and closes. A new one opens for every roll.
class UIShowPoint : public Main::FUIShowPoint {
  public:
    // The roll shown, read at set-up.
    std::shared_ptr<KORVAN_SC_DICE_PROTO> data;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

  private:
    // The multiplier of the roll; a plain roll (or none sent) counts 1.
    int Times() const;
    void PlaySingleCall();
    void AniCompleteCall(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void PlayDown();
    void PlayCall();
};

}  // namespace diceboard
