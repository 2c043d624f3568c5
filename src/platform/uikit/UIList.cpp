/*
 * Shows a row or column of items and recycles them through a pool keyed by item address. A plain
 * list keeps one child for each item and lays them out from their own sizes. A virtual list
 * measures one item, then RefreshVirtual works out from the scroll position which slots are in
 * view, fits the number of children to them and renders each again. Scrolling and resizing lead
 * back to RefreshVirtual, so childItems_ describes the latest refresh. The scroll pane holds the
 * position, while the list tells it the content size.
 */
#include "platform/uikit/UIList.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/uikit/UIPackage.h"

namespace diceboard::platform::uikit {

UIList::UIList()
    : UIComponent(ObjectKind::List), scrollPane_(std::make_unique<ScrollPane>(*this)) {}

UIList::~UIList() = default;

// Takes the item returned last under this address, dropping the ones disposed while they lay in
// the pool, and creates a new one when none is left. The result is null when there is no address
// or creation fails, so callers have to check it.
std::shared_ptr<UIObject> UIList::GetFromPool(const std::string& url) {
    const std::string& key = url.empty() ? defaultItem : url;
    if (key.empty()) {
        Log::Errorf("list {}: no item address", name);
        return nullptr;
    }
    auto& free = pool_[key];
    while (!free.empty()) {
        std::shared_ptr<UIObject> item = free.back();
        free.pop_back();
        if (!item->isDisposed()) {
            return item;
        }
    }
    std::shared_ptr<UIObject> item = UIPackage::CreateObjectFromURL(key);
    if (item == nullptr) {
        Log::Errorf("list {}: cannot create item {}", name, key);
    }
    return item;
}

void UIList::ReturnToPool(const std::shared_ptr<UIObject>& item) {
    if (item == nullptr || item->isDisposed()) {
        return;
    }
    // The key comes from the item itself, not from the address it was asked for by; an item
    // without a resource goes under defaultItem.
    std::string key = item->resourceURL();
    if (key.empty()) {
        key = defaultItem;
    }
    pool_[key].push_back(item);
}

std::shared_ptr<UIObject> UIList::AddItemFromPool(const std::string& url) {
    std::shared_ptr<UIObject> item = GetFromPool(url);
    if (item != nullptr) {
        AddChild(item);
    }
    return item;
}

void UIList::RemoveChildToPool(const std::shared_ptr<UIObject>& child) {
    if (RemoveChild(child, false) != nullptr) {
        ReturnToPool(child);
    }
}

void UIList::RemoveChildrenToPool() {
    while (numChildren() > 0) {
        RemoveChildToPool(GetChildAt(numChildren() - 1));
    }
    childItems_.clear();
}

int UIList::poolSize() const {
    size_t n = 0;
    for (const auto& [key, items] : pool_) {
        n += items.size();
    }
    return static_cast<int>(n);
}

// Takes one item from the pool to read its size and puts it back for the first real use. The size
// is read once, -1 meaning not yet, and every slot of a virtual list then has that size.
bool UIList::MeasureItem() {
    if (itemWidth_ >= 0) {
        return true;
    }
    std::shared_ptr<UIObject> probe = GetFromPool();
    if (probe == nullptr) {
        return false;
    }
    itemWidth_ = probe->width();
    itemHeight_ = probe->height();
    ReturnToPool(probe);
    return true;
}

double UIList::stride() const {
    return (horizontal() ? itemWidth_ : itemHeight_) + gap();
}

void UIList::SetVirtual() {
    if (virtual_) {
        return;
    }
    virtual_ = true;
    // The old children go to the pool before measuring, so that MeasureItem can borrow one of them
    // instead of creating another.
    RemoveChildrenToPool();
    if (MeasureItem()) {
        scrollPane_->scrollStep = horizontal() ? itemWidth_ : itemHeight_;
    }
    RefreshVirtual();
}

void UIList::SetVirtualAndLoop() {
    // Set before SetVirtual(), whose refresh already needs it for the content length.
    loop_ = true;
    if (virtual_) {
        RefreshVirtual();
        return;
    }
    SetVirtual();
}

void UIList::set_numItems(int count) {
    if (isDisposed()) {
        return;
    }
    numItems_ = std::max(0, count);
    if (virtual_) {
        RefreshVirtual();
        return;
    }
    while (numChildren() > numItems_) {
        RemoveChildToPool(GetChildAt(numChildren() - 1));
    }
    while (numChildren() < numItems_) {
        if (AddItemFromPool() == nullptr) {
            // When an item cannot be made, the count drops to the children that exist, so
            // numItems() agrees with what is shown.
            numItems_ = numChildren();
            break;
        }
    }
    // The child count and the renderer are looked up on each pass, because the renderer is
    // application code and may change the list.
    for (int i = 0; i < numChildren(); ++i) {
        if (itemRenderer) {
            itemRenderer(i, GetChildAt(i));
        }
    }
    LayoutPlain();
}

void UIList::LayoutPlain() {
    double pos = 0;
    double across = 0;
    for (int i = 0; i < numChildren(); ++i) {
        std::shared_ptr<UIObject> c = GetChildAt(i);
        if (horizontal()) {
            c->SetXY(pos, 0);
            pos += c->width() + columnGap;
            across = std::max(across, c->height());
        } else {
            c->SetXY(0, pos);
            pos += c->height() + lineGap;
            across = std::max(across, c->width());
        }
    }
    // The loop adds a gap after the last item too, which is taken off here: three items 40 high
    // with a gap of 5 end at 135, so the length is 130.
    double length = numChildren() > 0 ? pos - gap() : 0;
    if (horizontal()) {
        scrollPane_->SetContentSize(length, across);
    } else {
        scrollPane_->SetContentSize(across, length);
    }
    scrollPane_->Reclamp();
}

void UIList::UpdateContentSize() {
    double length = 0;
    if (numItems_ > 0 && itemWidth_ >= 0) {
        // A looping list's content is one period: every item and the gap after the last.
        length = numItems_ * stride() - (loop_ ? 0 : gap());
    }
    if (horizontal()) {
        scrollPane_->SetContentSize(length, std::max(0.0, itemHeight_));
    } else {
        scrollPane_->SetContentSize(std::max(0.0, itemWidth_), length);
    }
}

void UIList::RefreshVirtualList() {
    if (virtual_) {
        RefreshVirtual();
    } else {
        // Setting the same count again renders and lays out all the children of a plain list.
        set_numItems(numItems_);
    }
}

void UIList::RefreshVirtual() {
    if (isDisposed() || !MeasureItem()) {
        return;
    }
    UpdateContentSize();
    // Fewer items can leave the old position past the end, so it is corrected before it is read
    // below.
    scrollPane_->Reclamp();
    double step = stride();
    double view = horizontal() ? width() : height();
    double pos = horizontal() ? scrollPane_->posX() : scrollPane_->posY();
    int first = 0;
    int count = 0;
    if (numItems_ > 0 && step > 0) {
        first = static_cast<int>(std::floor(pos / step));
        // The extra item covers a view that starts partway into a slot. With a step of 45, a view
        // of 90 and a position of 44, slots 0 and 1 end at 90 while the view reaches 134, so slot
        // 2 is needed.
        count = static_cast<int>(std::ceil(view / step)) + 1;
        if (!loop_) {
            first = std::clamp(first, 0, numItems_ - 1);
            // Near the end fewer slots remain: with ten items, a step of 45, a view of 100 and a
            // position of 345, first is 7 and the count falls from 4 to 3.
            count = std::min(count, numItems_ - first);
        }
    }
    while (numChildren() > count) {
        RemoveChildToPool(GetChildAt(numChildren() - 1));
    }
    while (numChildren() < count) {
        if (AddItemFromPool() == nullptr) {
            count = numChildren();
            break;
        }
    }
    childItems_.assign(static_cast<size_t>(count), -1);
    for (int k = 0; k < count; ++k) {
        int slot = first + k;
        // Only the index wraps; the position keeps following the slot. With ten items, slot 11
        // shows item 1 but lies at 11 steps, after the end of the first period.
        int index = loop_ ? slot % numItems_ : slot;
        std::shared_ptr<UIObject> item = GetChildAt(k);
        if (horizontal()) {
            item->SetXY(slot * step, 0);
        } else {
            item->SetXY(0, slot * step);
        }
        childItems_[static_cast<size_t>(k)] = index;
        if (itemRenderer) {
            itemRenderer(index, item);
        }
        // The renderer may have disposed the list, which empties childItems_, so another pass
        // would write outside it.
        if (isDisposed()) {
            return;
        }
    }
}

// Children keep their content positions and the scroll is applied on top: a position of 100 shifts
// them by -100. LocalToGlobal and GlobalToLocal count on this sign.
Vector2 UIList::contentOffset() const {
    return {-scrollPane_->posX(), -scrollPane_->posY()};
}

void UIList::OnScrolled() {
    if (virtual_) {
        RefreshVirtual();
    }
}

void UIList::OnSizeChanged() {
    if (virtual_) {
        RefreshVirtual();
    }
}

int UIList::ChildIndexToItemIndex(int childIndex) const {
    if (!virtual_) {
        return childIndex >= 0 && childIndex < numChildren() ? childIndex : -1;
    }
    if (childIndex < 0 || childIndex >= static_cast<int>(childItems_.size())) {
        return -1;
    }
    return childItems_[static_cast<size_t>(childIndex)];
}

int UIList::ItemIndexToChildIndex(int itemIndex) const {
    if (!virtual_) {
        return itemIndex >= 0 && itemIndex < numChildren() ? itemIndex : -1;
    }
    // A short looping list can show one item several times; the first child showing it is
    // returned.
    for (size_t k = 0; k < childItems_.size(); ++k) {
        if (childItems_[k] == itemIndex) {
            return static_cast<int>(k);
        }
    }
    return -1;
}

void UIList::ScrollToView(int index, bool animated, bool setFirst) {
    if (isDisposed() || numItems_ <= 0) {
        return;
    }
    double start = 0;
    double size = 0;
    if (virtual_) {
        if (!MeasureItem()) {
            return;
        }
        if (loop_) {
            // Wraps in both directions: with ten items, -1 becomes 9 and 23 becomes 3. The inner
            // sum is needed because % keeps the sign of a negative index.
            index = ((index % numItems_) + numItems_) % numItems_;
        } else {
            index = std::clamp(index, 0, numItems_ - 1);
        }
        start = index * stride();
        size = horizontal() ? itemWidth_ : itemHeight_;
    } else {
        std::shared_ptr<UIObject> item = GetChildAt(std::clamp(index, 0, numChildren() - 1));
        if (item == nullptr) {
            return;
        }
        start = horizontal() ? item->x() : item->y();
        size = horizontal() ? item->width() : item->height();
    }
    double pos = horizontal() ? scrollPane_->posX() : scrollPane_->posY();
    double view = horizontal() ? width() : height();
    double target = pos;
    // Moves no further than needed: an item at 180, 40 high, in a view of 100 at position 0 gives
    // 120, which puts its end at the view's end. With setFirst the target is 180, and an item
    // already in view leaves the position as it is.
    if (setFirst || start < pos) {
        target = start;
    } else if (start + size > pos + view) {
        target = start + size - view;
    }
    if (horizontal()) {
        scrollPane_->SetPosX(target, animated);
    } else {
        scrollPane_->SetPosY(target, animated);
    }
}

void UIList::DisposeContent() {
    scrollPane_->KillTween();
    UIComponent::DisposeContent();
    // Pooled items have no parent, so disposing of the children does not reach them.
    for (auto& [key, items] : pool_) {
        for (const auto& item : items) {
            item->Dispose();
        }
    }
    pool_.clear();
    childItems_.clear();
    itemRenderer = {};
}

}  // namespace diceboard::platform::uikit
