#pragma once

#include <any>
#include <memory>
#include <vector>

#include "game/activity/ActivityData.h"
#include "platform/uikit/Controller.h"
#include "platform/uikit/UITextField.h"
#include "views/Cash/FUISevenDaySign.h"

namespace diceboard {

// The seven-day sign-in ("SevenDaySign"): seven reward days; today's reward is taken by a
// rewarded video, and the server answers with the new sign-in record.
class UISevenDaySign : public Cash::FUISevenDaySign {
  public:
    std::shared_ptr<ActivityData> data;
    // The page controller of each day view, day 1 first.
    std::vector<std::shared_ptr<platform::uikit::Controller>> ctrlList;
    // The day number of each day view, day 1 first.
    std::vector<std::shared_ptr<platform::uikit::UITextField>> dayList;

    // Opens the window (layer Panel, modal and centred).
    static std::shared_ptr<UISevenDaySign> Open();

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Redraws the sign button and the seven days from the sign-in record.
    void RefreshData();
    void OnClickSign();
    // The hint on the sign button while today's reward is open.
    void AniCtrl(const std::any& param);

    // The sign-in video.
    static constexpr int kSignVideo = 27;
};

}  // namespace diceboard
