#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "game/board/KorvanEvent.h"
#include "platform/skeleton/TrackEntry.h"
#include "platform/uikit/UIObject.h"
#include "views/Common/FUIMoneyEvent.h"

namespace diceboard {

// The set-up of the reward preview card ("MoneyEvent"): the light reveal, the close
// button that shows after 3 s, and the parts that depend on the kind of the card (the
// balance bar, its texts, the rewarded video the get button asks for). Every card that
// is opened is a NewUIMoneyEvent, which ties it to the stored preview record.
class UIMoneyEvent : public Common::FUIMoneyEvent {
  public:
    // The kind of the card: PP, AMZ, Puzzles or Dice.
    KorvanEvent eventType = KorvanEvent::PP;
    // The rewarded video of the get button.
    int videoId = 0;
    // Handed with the video to the server.
    std::vector<int> args;
    // The name of the window that asked for the preview; empty for the board's cells.
    // A close announces it with OnMoneyEventClose, so that only that window re-arms.
    std::string asker;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;
    virtual void OnClickClose();
    virtual void OnClick();

    // The kind's parts; a video id of 0 asks for 47 on a PP card and 48 on any other.
    void SetData(KorvanEvent type, int vid, std::vector<int> _args);

    // The card's kind for a preview's mold: 2 AMZ, 3 Dice, 7 Puzzles, anything else PP.
    static KorvanEvent KindOf(int mold);

    static constexpr double kCloseDelay = 3;

  protected:
    // Closes this very card (a second card of the name is not recorded).
    void Close();

  private:
    void ShowClose(const std::any& param);
    void EventCall(std::shared_ptr<platform::skeleton::TrackEntry> track, std::string name);
};

}  // namespace diceboard
