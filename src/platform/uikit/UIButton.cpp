/*
 * Keeps a button's selected flag in step with the page of its "button" controller and with a
 * related controller. Title and icon are stored before they are passed to the matching children,
 * so they can be set while the children do not exist yet and be applied by Setup. With a related
 * page the flag follows that controller; without one, a tap changes it according to the mode.
 */
#include "platform/uikit/UIButton.h"

#include "platform/uikit/Controller.h"
#include "platform/uikit/UILoader.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit {

void UIButton::set_title(std::string title) {
    title_ = std::move(title);
    std::shared_ptr<UIObject> child = GetChild("title");
    if (child == nullptr) {
        return;
    }
    if (auto text = child->TryAs<UITextField>()) {
        text->set_text(title_);
    } else if (auto button = child->TryAs<UIButton>()) {
        button->set_title(title_);
    }
}

void UIButton::set_icon(std::string url) {
    icon_ = std::move(url);
    if (auto child = GetChild("icon")) {
        if (auto loader = child->TryAs<UILoader>()) {
            loader->set_url(icon_);
        }
    }
}

void UIButton::set_selected(bool selected) {
    if (isDisposed() || selected == selected_) {
        return;
    }
    // Set before the related page changes, so that OnRelatedChanged, when raised by that change,
    // finds the flag already matching and stops. Deselecting leaves the related page as it is.
    selected_ = selected;
    ShowState();
    auto related = related_.lock();
    if (selected_ && related != nullptr && relatedPage_ >= 0) {
        related->set_selectedIndex(relatedPage_);
    }
}

void UIButton::ShowState() {
    std::shared_ptr<Controller> ctrl = GetController("button");
    if (ctrl == nullptr || ctrl->pageCount() == 0) {
        return;
    }
    int page = ctrl->GetPageIndex(selected_ ? "down" : "up");
    // Without a page of that name the position decides: page 1 when selected and there are at
    // least two pages, otherwise page 0.
    if (page < 0) {
        page = selected_ && ctrl->pageCount() > 1 ? 1 : 0;
    }
    ctrl->SetSelectedIndexSilently(page);
}

void UIButton::SetRelatedController(const std::shared_ptr<Controller>& controller, int page) {
    auto cb = EventListener::Callback::Of<&UIButton::OnRelatedChanged>(this);
    // Leaves the old controller first, so its page changes no longer reach a button that is tied
    // elsewhere.
    if (auto old = related_.lock()) {
        old->onChanged.Remove(cb);
    }
    related_ = controller;
    relatedPage_ = page;
    if (controller != nullptr) {
        controller->onChanged.Add(cb);
        if (page >= 0) {
            selected_ = controller->selectedIndex() == page;
            ShowState();
        }
    }
}

void UIButton::OnRelatedChanged(EventContext&) {
    auto related = related_.lock();
    if (related == nullptr || relatedPage_ < 0) {
        return;
    }
    bool now = related->selectedIndex() == relatedPage_;
    if (now != selected_) {
        selected_ = now;
        ShowState();
    }
}

void UIButton::Setup() {
    // An empty title is not applied, so text the child already has stays.
    if (!title_.empty()) {
        set_title(title_);
    }
    if (!icon_.empty()) {
        std::string url = icon_;
        icon_.clear();
        set_icon(url);
    }
    ShowState();
}

void UIButton::OnTapped() {
    if (!changeStateOnClick) {
        return;
    }
    auto related = related_.lock();
    // A tied button only asks for its page. The flag follows through OnRelatedChanged, the mode is
    // not consulted, and this path raises no onChanged on the button.
    if (related != nullptr && relatedPage_ >= 0) {
        related->set_selectedIndex(relatedPage_);
        return;
    }
    if (mode == ButtonMode::Check) {
        set_selected(!selected_);
        DispatchEvent("onChanged");
    } else if (mode == ButtonMode::Radio && !selected_) {
        set_selected(true);
        DispatchEvent("onChanged");
    }
}

}  // namespace diceboard::platform::uikit
