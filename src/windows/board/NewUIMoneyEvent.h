#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "windows/board/UIMoneyEvent.h"

namespace diceboard {

// The reward preview card as every feature opens it (layer Top, modal and centred): it
// shows the stored preview record's amount and claims it through a rewarded video; the
// money gain that follows opens the reward result window. Closing it instead drops the
// preview and the pending claim.
class NewUIMoneyEvent : public UIMoneyEvent {
  public:
    // Run when the card is closed without a video.
    std::function<void()> clickCall;
    // The icon advert shows at most once per card.
    bool isFirst = true;

    // Opens a card (layer Top, panel type 3) without data.
    static std::shared_ptr<NewUIMoneyEvent> Open();

    void Dispose() override;
    void OnClickClose() override;
    void OnClick() override;

    // Fills the card from the stored preview record and marks a claim as pending. Without
    // a preview record nothing was asked for: the card logs it and closes.
    void SetData(int vid, std::function<void()> _clickCall, std::vector<int> _args);
    // The same for a window that asked for the preview itself, by its name.
    void SetData(int vid, std::function<void()> _clickCall, std::vector<int> _args,
                 std::string askedBy);

    // The icon-advert slot of a cash card's mold: 8085 for 1, 8086 for 2, 0 for none.
    static int IconAdOf(int mold);

  private:
    // The adverts of a cash card go with it.
    void RemoveAdverts();

    // The preview's mold when the card was filled; 0 before.
    int mold_ = 0;
};

}  // namespace diceboard
