#pragma once

#include <memory>
#include <optional>

#include "config/Tables.h"
#include "platform/uikit/EventContext.h"
#include "platform/uikit/UIObject.h"
#include "platform/uikit/Vector2.h"
#include "views/Guide/FUIGuide.h"

namespace diceboard {

// The tutorial overlay: a dark mask with a hole over the step's target, a looping finger
// on it with the step's tip beside it, and a click area over the hole that passes the
// tap on to the target and reports the step done. The tutorial manager opens it once,
// hides and shows it, and places it.
class UIGuide : public Guide::FUIGuide {
  public:
    // The step row shown.
    std::optional<GuideDB> itemData;
    // The target its path found.
    std::shared_ptr<platform::uikit::UIObject> tagCom;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    // Visible only when asked and the step's condition holds.
    void SetVisible(bool isShow);
    // Shows the tutorial manager's current row.
    void RefreshData();

    void PlayerId(const std::optional<GuideDB>& row);
    void SetFlagPos(const std::shared_ptr<platform::uikit::UIObject>& tagObj);
    // Moves `moveObj` to the target's origin, or centres it on the target.
    platform::uikit::Vector2 GetCenter(const std::shared_ptr<platform::uikit::UIObject>& tagObj,
                                       const std::shared_ptr<platform::uikit::UIObject>& moveObj,
                                       bool isCenter);
    void SetTextPos();
    void SetUnDown(bool isUp);
    void OnMaskClick(platform::uikit::EventContext& context);

  private:
    void OnGuideStep();
};

}  // namespace diceboard
