#pragma once

#include <any>
#include <memory>

#include "game/player/PlayerData.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UITextField.h"
#include "views/ENAddition/FUIPhonePuzzles2.h"

namespace diceboard {

// The phone prize: the pieces collected, the video tasks that give pieces, shortcuts to
// the features that give pieces, the postal address, the four phone styles, and the
// redeem that leads through the style choice (and the address form when no complete
// address is stored) to the payout request. Open while the puzzle order is at status 0.
class UIPhonePuzzles : public ENAddition::FUIPhonePuzzles2 {
  public:
    static constexpr int kPhones = 4;

    // The countdown field of the page shown, or none.
    std::shared_ptr<platform::uikit::UITextField> timeText;
    // The phone picture shown, 0 to 3.
    int phoneIdx = 0;
    std::shared_ptr<PlayerData> data;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void OnUpdateTime(const std::any& param);
    void RefreshAddressState();
    void ItemRenderder(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void OnClickPuzzlesGet(platform::uikit::EventContext& context);
    void OnClickGift();
    void OnClickLuck();
    void OnClickTask();
    void OnClickAddress();
    void ItemRenderer(int idx, std::shared_ptr<platform::uikit::UIObject> item);
    void TimerCall(const std::any& param);
    void OnClickOpen();
    void OnClickRedeem();
    void EnterNext();

  private:
    void OnClose();
    // The address form opened for the redeem refreshes: the first refresh that finds a
    // complete address sends the payout request, later ones only redraw.
    void RedeemAfterAddress();
    // Opens an open feature's window in place of this one; a closed feature toasts.
    void Shortcut(int featureKey, void (*open)());

    bool redeemWaitsForAddress_ = false;
};

}  // namespace diceboard
