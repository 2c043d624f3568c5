#pragma once

#include <string>
#include <vector>

#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

// A drop-down choice. `items` are the texts shown, `values` the values behind them. Code
// setting selectedIndex raises nothing; a user's choice (ChooseItem, what a tap on an
// entry of the opened list does) raises onChanged. The child "title" shows the choice.
class UIComboBox : public UIComponent {
  public:
    UIComboBox() : UIComponent(ObjectKind::ComboBox) {}

    int visibleItemCount = 10;

    const std::vector<std::string>& items() const { return items_; }
    void set_items(std::vector<std::string> items);
    const std::vector<std::string>& values() const { return values_; }
    void set_values(std::vector<std::string> values) { values_ = std::move(values); }

    int selectedIndex() const { return selectedIndex_; }
    // -1 clears the choice; outside the items is refused with an error line.
    void set_selectedIndex(int index);
    // The value of the choice ("" when none or no value).
    std::string value() const;
    // Selects the first entry with that value; -1 when none has it.
    void set_value(std::string_view value);

    const std::string& title() const { return title_; }
    void set_title(std::string title);

    void ChooseItem(int index);

  private:
    std::vector<std::string> items_;
    std::vector<std::string> values_;
    int selectedIndex_ = -1;
    std::string title_;
};

}  // namespace diceboard::platform::uikit
