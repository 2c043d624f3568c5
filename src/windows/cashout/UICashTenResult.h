#pragma once

#include <memory>

#include "views/ENAddition/FUICashTen03.h"

namespace diceboard {

// The cash-ten order's result card; closing it leads to the order's step window.
class UICashTenResult : public ENAddition::FUICashTen03 {
  public:
    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void OnClickClose();
};

}  // namespace diceboard
