/*
 * Holds a choice as an index into the items, writes its text to the title whenever the items or
 * the index are set, and looks up the value by the same index.
 */
#include "platform/uikit/UIComboBox.h"

#include "platform/core/Log.h"
#include "platform/uikit/UITextField.h"

namespace diceboard::platform::uikit {

void UIComboBox::set_items(std::vector<std::string> items) {
    items_ = std::move(items);
    // An index that still fits is kept even if its text differs: index 2 survives a new list of
    // three items, while a list of two resets it to -1.
    if (selectedIndex_ >= static_cast<int>(items_.size())) {
        selectedIndex_ = -1;
    }
    set_title(selectedIndex_ >= 0 ? items_[static_cast<size_t>(selectedIndex_)] : std::string());
}

void UIComboBox::set_selectedIndex(int index) {
    if (index < -1 || index >= static_cast<int>(items_.size())) {
        Log::Errorf("combo box {}: index {} out of range (items: {})", name, index, items_.size());
        return;
    }
    selectedIndex_ = index;
    set_title(index >= 0 ? items_[static_cast<size_t>(index)] : std::string());
}

std::string UIComboBox::value() const {
    // There may be fewer values than items, since neither setter checks the other list.
    if (selectedIndex_ < 0 || selectedIndex_ >= static_cast<int>(values_.size())) {
        return {};
    }
    return values_[static_cast<size_t>(selectedIndex_)];
}

void UIComboBox::set_value(std::string_view value) {
    // Stops at the shorter list, so a value without an item is never chosen.
    for (size_t i = 0; i < values_.size() && i < items_.size(); ++i) {
        if (values_[i] == value) {
            set_selectedIndex(static_cast<int>(i));
            return;
        }
    }
    set_selectedIndex(-1);
}

void UIComboBox::set_title(std::string title) {
    title_ = std::move(title);
    if (auto child = GetChild("title")) {
        if (auto text = child->TryAs<UITextField>()) {
            text->set_text(title_);
        }
    }
}

void UIComboBox::ChooseItem(int index) {
    if (isDisposed() || index < 0 || index >= static_cast<int>(items_.size())) {
        return;
    }
    // Compared before the setter overwrites the index; choosing the current item again raises
    // nothing.
    bool changed = index != selectedIndex_;
    set_selectedIndex(index);
    if (changed) {
        DispatchEvent("onChanged");
    }
}

}  // namespace diceboard::platform::uikit
