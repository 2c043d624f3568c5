#pragma once

#include <functional>
#include <memory>

#include "views/ENAddition/FUIADFreeUseCom.h"

namespace diceboard {

// Asked before a rewarded video while the player owns ad-free tickets: use a ticket or
// watch the video. Either answer runs its action for the video's ad id and closes.
class UIFreeADBox : public ENAddition::FUIADFreeUseCom {
  public:
    using Action = std::function<void(int adId)>;

    Action freeFunc;
    Action lookFunc;
    int adID = 0;

    void Awake(std::shared_ptr<platform::uikit::UIObject> go) override;

    void Show(int id, Action free, Action look);
    void OnClickUse();
    void OnClickNo();
};

}  // namespace diceboard
