#pragma once

#include <memory>

#include "messages/ORDER.h"
#include "platform/uikit/EventContext.h"
#include "views/ENAddition/FUICashMore.h"

namespace diceboard {

// The cash-out amounts the server offers for one balance, as cards under the balance;
// for the PP list the running cash-ten order comes first. A tap asks the server for
// that order; the answer opens the order-step window through the player manager.
class UICashMore : public ENAddition::FUICashMore {
  public:
    static constexpr int kIconSlotPP = 8081;
    static constexpr int kIconSlotAMZ = 8082;

    // Filled and sent again for every card tap.
    std::shared_ptr<ORDER_CS_GET_PROTO> sendProto;
    // The player record's list at the last refresh.
    std::shared_ptr<ORDER_SC_LIST_PROTO> data;
    // The first card is the cash-ten order.
    bool isExistActive = false;
    // The icon advert has not been shown yet.
    bool isFirst = true;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void RefreshData();
    void OnClickClose();
    void OnClickCard(platform::uikit::EventContext& context);
    void sendGetProto(const ORDER_SC_PAGE_LIST& row);
    void ShowIcon();
    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);

  private:
    void CloseIcon();
};

}  // namespace diceboard
