#pragma once

#include <any>
#include <memory>

#include "platform/uikit/EventContext.h"
#include "platform/uikit/UIObject.h"
#include "views/ENAddition/FUIHeadBar.h"
#include "views/ENAddition/FUIRedeem2_step.h"

namespace diceboard {

// The avatar strip in the order-step window's header: 18 avatars in a looping list, four
// in view, moved by the arrow buttons or every 2 seconds; a tapped avatar is shown big
// (the strip stands still meanwhile) until the big one is tapped.
class CashHeadComponent : public std::enable_shared_from_this<CashHeadComponent> {
  public:
    static constexpr int kVisible = 4;
    // Between two avatars of the strip.
    static constexpr double kGap = 10;

    std::shared_ptr<ENAddition::FUIHeadBar> headCom;
    int maxNum = 18;
    std::shared_ptr<ENAddition::FUIRedeem2_step> ownel;
    // The first avatar in view.
    int headIdx = 0;

    // Builds the strip on the page component and starts it.
    static std::shared_ptr<CashHeadComponent> Create(
        std::shared_ptr<ENAddition::FUIRedeem2_step> owner);
    void Dispose();

    void ItemRenderer(int index, std::shared_ptr<platform::uikit::UIObject> item);
    void SetLeftRightBtn();
    void OnScrollEnd();
    void OnClickLeft();
    void OnClickRight();
    void OnClickHead(platform::uikit::EventContext& context);
    void OnClickBigHead();
    void TimerCall(const std::any& param);

  private:
    void Start();
    double Stride() const;
};

}  // namespace diceboard
