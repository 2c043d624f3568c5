#pragma once

#include <any>
#include <memory>
#include <vector>

#include "platform/uikit/EventContext.h"
#include "views/Common/FUIScore.h"

namespace diceboard {

// The rating prompt: five stars, then a feedback page that thanks the player (with a
// box for a suggestion) or, above three stars, invites them to rate the app in the
// store. Closing the stars page sends nothing; every way out of the feedback page sends
// the score once.
class UIScore : public Common::FUIScore {
  public:
    static constexpr double kCloseDelay = 2;

    // The chosen star count, 1 to 5; 0 for none.
    int tagIdx = 0;
    // starBtn01 to starBtn05.
    std::vector<std::shared_ptr<platform::uikit::UIObject>> starList;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;
    void Dispose() override;

    void OnClickStar(platform::uikit::EventContext& context);
    void OnClickOK();
    void TimerCall(const std::any& param);
    void SendScore();
    void OnClickThank();
    void OnClickGo();

  private:
    void OnClose();
    bool sent_ = false;
};

}  // namespace diceboard
