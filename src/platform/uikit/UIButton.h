#pragma once

#include <memory>
#include <string>

#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

class Controller;

enum class ButtonMode { Common, Check, Radio };

// A component that behaves as a button. Its controller "button" shows the state (page
// "up"/0 or "down"/1); its child "title" (a text field or button) shows `title`, its
// child "icon" (a loader) shows `icon`. A tap on a check button toggles `selected` and
// raises onChanged; a tap on a radio button selects it. A button tied to a controller of
// its parent selects the tied page when tapped and is selected while that page is.
class UIButton : public UIComponent {
  public:
    UIButton() : UIComponent(ObjectKind::Button) {}

    ButtonMode mode = ButtonMode::Common;
    // A tap on a check or radio button changes `selected`.
    bool changeStateOnClick = true;

    const std::string& title() const { return title_; }
    void set_title(std::string title);
    const std::string& icon() const { return icon_; }
    void set_icon(std::string url);
    bool selected() const { return selected_; }
    void set_selected(bool selected);

    void SetRelatedController(const std::shared_ptr<Controller>& controller, int page);
    std::shared_ptr<Controller> relatedController() const { return related_.lock(); }
    int relatedPageIndex() const { return relatedPage_; }

    // After the builder added the children: shows the state and title.
    void Setup();

  protected:
    void OnTapped() override;

  private:
    friend class UIComponent;
    void ShowState();
    void OnRelatedChanged(EventContext&);

    std::string title_;
    std::string icon_;
    bool selected_ = false;
    std::weak_ptr<Controller> related_;
    int relatedPage_ = -1;
};

}  // namespace diceboard::platform::uikit
