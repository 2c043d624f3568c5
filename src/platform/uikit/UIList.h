#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/uikit/ScrollPane.h"
#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

enum class ListLayout { SingleColumn, SingleRow };

// A list of item components made from `defaultItem` (an address "ui://Pkg/Item").
// Setting numItems makes the items and calls itemRenderer(index, item) for each. A
// virtual list makes only the items in view and renders them again as it scrolls; a
// looping one repeats its items without end. Items leave and come back through a pool.
class UIList : public UIComponent {
  public:
    using ItemRenderer = Delegate<void(int, std::shared_ptr<UIObject>)>;

    UIList();
    ~UIList() override;

    std::string defaultItem;
    ListLayout layout = ListLayout::SingleColumn;
    double lineGap = 0;    // between rows of a column
    double columnGap = 0;  // between items of a row
    ItemRenderer itemRenderer;

    int numItems() const { return numItems_; }
    void set_numItems(int count);

    void SetVirtual();
    void SetVirtualAndLoop();
    bool isVirtual() const { return virtual_; }
    bool isLooping() const { return loop_; }
    // Renders the items in view again.
    void RefreshVirtualList();

    // Scrolls until the item is in view; setFirst: until it is the first one in view.
    void ScrollToView(int index, bool animated = false, bool setFirst = false);

    ScrollPane& scrollPane() { return *scrollPane_; }
    Vector2 contentOffset() const override;

    // The item index of a child; -1 when it is not an item in view.
    int ChildIndexToItemIndex(int childIndex) const;
    int ItemIndexToChildIndex(int itemIndex) const;

    std::shared_ptr<UIObject> GetFromPool(const std::string& url = {});
    void ReturnToPool(const std::shared_ptr<UIObject>& item);
    std::shared_ptr<UIObject> AddItemFromPool(const std::string& url = {});
    void RemoveChildToPool(const std::shared_ptr<UIObject>& child);
    void RemoveChildrenToPool();
    int poolSize() const;

    // For the scroll pane.
    void OnScrolled();

  protected:
    void OnSizeChanged() override;
    void DisposeContent() override;

  private:
    bool horizontal() const { return layout == ListLayout::SingleRow; }
    double gap() const { return horizontal() ? columnGap : lineGap; }
    bool MeasureItem();
    double stride() const;
    void LayoutPlain();
    void RefreshVirtual();
    void UpdateContentSize();

    int numItems_ = 0;
    bool virtual_ = false;
    bool loop_ = false;
    double itemWidth_ = -1, itemHeight_ = -1;
    std::vector<int> childItems_;  // item index of each child of a virtual list
    std::map<std::string, std::vector<std::shared_ptr<UIObject>>> pool_;
    std::unique_ptr<ScrollPane> scrollPane_;
};

}  // namespace diceboard::platform::uikit
