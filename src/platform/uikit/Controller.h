#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/uikit/EventListener.h"

namespace diceboard::platform::uikit {

class UIComponent;

// A named page switch of a component. onChanged runs when the page changes through
// set_selectedIndex or set_selectedPage; its context's sender is the component and its
// data this controller.
class Controller : public std::enable_shared_from_this<Controller> {
  public:
    Controller(std::string name, std::vector<std::string> pages);

    std::string name;

    int pageCount() const { return static_cast<int>(pages_.size()); }
    const std::string& GetPageName(int index) const;
    int GetPageIndex(std::string_view pageName) const;  // -1 when none
    bool HasPage(std::string_view pageName) const { return GetPageIndex(pageName) >= 0; }

    int selectedIndex() const { return selectedIndex_; }
    // -1 selects no page; anything outside -1 .. pageCount-1 is refused with an error line.
    void set_selectedIndex(int index);
    // The same without running onChanged.
    void SetSelectedIndexSilently(int index);
    int previousIndex() const { return previousIndex_; }
    std::string selectedPage() const;
    void set_selectedPage(std::string_view pageName);

    std::shared_ptr<UIComponent> parent() const { return parent_.lock(); }

    EventListener onChanged{"onChanged"};

  private:
    friend class UIComponent;

    bool Select(int index, bool notify);

    std::vector<std::string> pages_;
    int selectedIndex_ = 0;
    int previousIndex_ = -1;
    std::weak_ptr<UIComponent> parent_;
};

}  // namespace diceboard::platform::uikit
