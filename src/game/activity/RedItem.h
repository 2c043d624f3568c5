#pragma once

#include <memory>

#include "game/activity/RedType.h"
#include "platform/uikit/EventListener.h"
#include "platform/uikit/UIComponent.h"
#include "platform/uikit/UIObject.h"
#include "platform/uikit/UITextField.h"

namespace diceboard {

// The red-dot badge of one kind on its button: a "Reddot" of the Cash package in the
// button's top-right corner, shown while the kind's count is above 0. It never shows the
// number.
class RedItem : public std::enable_shared_from_this<RedItem> {
  public:
    // Builds the hidden badge on the button; `root` is taken as a component.
    static std::shared_ptr<RedItem> Create(const std::shared_ptr<platform::uikit::UIObject>& root,
                                           RedType key, RedType parentKey);

    RedItem(const RedItem&) = delete;
    RedItem& operator=(const RedItem&) = delete;
    ~RedItem();

    // A kind to recount after this one; None for none.
    RedType parentKey = RedType::None;
    RedType key = RedType::None;
    // The last count.
    int num = 0;
    // The marked button; nullptr when the registered object was not a component.
    std::shared_ptr<platform::uikit::UIComponent> redRoot;
    // The badge; nullptr when the Cash package could not make one.
    std::shared_ptr<platform::uikit::UIObject> redNode;
    // Meant for a number on the badge; never filled.
    std::shared_ptr<platform::uikit::UITextField> redNumText;

    // Shows the count; while it is above 0 a tap on the button clears the kind's
    // first-time flag and recounts it. Then recounts the parent kind.
    void AddNum(int n);
    // The button was tapped while the badge showed.
    void OnClick();
    // Moves the badge by the offsets.
    void SetOff(double offX, double offY);

  private:
    RedItem() = default;

    // The tap listener this badge hooks onto its button; unhooked when the badge goes.
    platform::uikit::EventListener::Callback0 onClick_;
};

}  // namespace diceboard
