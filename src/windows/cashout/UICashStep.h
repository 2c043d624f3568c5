#pragma once

#include <any>
#include <array>
#include <memory>
#include <string>

#include "messages/ORDER.h"
#include "platform/uikit/UITextField.h"
#include "views/ENAddition/FUICashStep.h"
#include "windows/cashout/CashHeadComponent.h"
#include "windows/cashout/OrderStepPage.h"

namespace diceboard {

// One cash-out order on its way to the payout: what the player still lacks (balance,
// videos), the payout account typed twice, then the server's stages with their
// countdowns and the buttons that move the order on, redeem it again or check it again.
// Kinds (`otherId`): 0 a regular order, 3 the cash-ten order, 4 the phone-puzzle order.
// The player manager opens it and redraws it through RefreshData; it listens to nothing.
class UICashStep : public ENAddition::FUICashStep {
  public:
    // For kind 0 the player record's own order, whose expire the countdown lowers; for
    // kinds 3 and 4 a record of this window's own.
    std::shared_ptr<ORDER_SC_GET_PROTO> data;
    // The countdown field of the page shown, or none.
    std::shared_ptr<platform::uikit::UITextField> timeText;
    std::shared_ptr<CashHeadComponent> headList;
    // The success box has been shown for the stage on the page; once per stage, so each
    // stage of an order followed in this window gets its own.
    bool isShowBox = false;
    // One re-request may still go out when the countdown runs out.
    bool isGetNetData = true;
    int otherId = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData(int otherId);

    void OnClick003();
    void OnClickRedeem();
    void OnClickBack();
    void OnClickAgin();
    void OnNextLoad();
    void OnNextStep();
    void CashTenUpToStep();
    void UpToStep();
    void OnSendFunc();
    void OnUpdateTime(const std::any& param);

    // The balance the order is paid from, in cents.
    int Balance() const;

  private:
    void OnClose();
    void ShowSuccessBox();
    void AgainNetData();
    void SetPage(int page);
    int Page() const;
    void FillPage(int page);
    void FillBalance();
    void FillVideos();
    void Tick();
    void CardVideos();
    std::string Tip(int key, int a) const;
    std::string Tip(int key, int a, int b) const;
    // The requests of the order shown, as the player confirms them.
    ORDER_CS_PLACE_PROTO PlaceRequest() const;
    ORDER_CS_UP_ORDER_PROTO UpOrderRequest() const;
    ORDER_CS_REDEEM_AGAIN_PROTO RedeemAgainRequest() const;

    // The payout account the player typed twice alike and confirmed; sent with the order.
    std::string account_;
    // The order stage the success box was last shown for: kind, mold, money and status.
    std::array<int, 4> boxStage_{-1, -1, -1, -1};
    std::array<int, 4> StageShown() const;
};

}  // namespace diceboard
