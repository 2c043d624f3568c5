#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/Timers.h"
#include "platform/uikit/UIAnimationLoader.h"
#include "views/Thief/FUIThief.h"

namespace diceboard {

class UIOtherTop;

// The steal on another player's board: four shaking boxes, of which the player opens
// three one at a time; each shows the next amount of the steal result and adds it to
// the target's top bar. A click when the third is open leads to the award card.
class UIStealEffect : public Thief::FUIThief {
  public:
    // The boxes still closed.
    std::vector<std::shared_ptr<platform::uikit::UIAnimationLoader>> playList;
    std::shared_ptr<UIOtherTop> otherTop;
    // A box is opening.
    bool isAction = false;
    // Boxes the player may still open.
    int boxNum = 3;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void ShowBoxNum();
    void BoxDelay(const std::any& parameter);
    void OnClickBox(platform::uikit::EventContext& click);
    void EventCall(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string event);
    void GoldComplete(std::shared_ptr<platform::skeleton::TrackEntry> track);
    void OnClickExit();

    // The count text of the boxes left ({0}: the count).
    static constexpr int kBoxNumTip = 44;
};

}  // namespace diceboard
