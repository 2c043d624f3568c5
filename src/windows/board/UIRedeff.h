#pragma once

#include <memory>

#include "views/Main/FUIRedeff.h"

namespace diceboard {

// The cash envelope card of an envelope cell: the diamonds won and one button that
// releases them as a floating gain tip. The claim went to the server when the card
// opened.
class UIRedeff : public Main::FUIRedeff {
  public:
    // The diamonds won.
    int addDiam = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    // `value` is not used; `addNum` is the diamonds shown.
    void SetData(int value, int addNum);

  private:
    void OnGetClick();
};

}  // namespace diceboard
