#pragma once

#include <memory>

#include "messages/ORDER.h"
#include "views/ENAddition/FUICashTen02.h"

namespace diceboard {

// The payout account of the cash-ten order, typed twice; a valid confirmation sends it
// and, when the balance reaches the target, the cash-out too.
class UICashTenAccount : public ENAddition::FUICashTen02 {
  public:
    std::shared_ptr<ORDER_SC_ACTIVE_INFO_PROTO> data;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void OnClickConfirm();

  private:
    void OnClose();
};

}  // namespace diceboard
