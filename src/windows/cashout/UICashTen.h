#pragma once

#include <any>
#include <memory>

#include "messages/ORDER.h"
#include "views/ENAddition/FUICashTen01.h"

namespace diceboard {

// The cash-ten order: the PP balance towards the target, the activity's countdown, the
// payout account the server holds for the order, the cash-out button and a bubble that
// offers a reward-preview card paid through a rewarded video.
class UICashTen : public ENAddition::FUICashTen01 {
  public:
    // The rewarded-video placement of the bubble's card.
    static constexpr int kBubbleVideo = 52;

    // The player record's cash-ten order at the last refresh.
    std::shared_ptr<ORDER_SC_ACTIVE_INFO_PROTO> data;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void OnUptime(const std::any& param);
    void Refresh199Btn();
    void OnClickPP199();
    void OnClickCashOut();
    void OnClickFill();
    void OnClickClose();
};

}  // namespace diceboard
