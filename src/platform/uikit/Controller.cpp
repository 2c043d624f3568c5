/*
 * Keeps the selected page of a component and tells others when it changes. The public setters all
 * go through Select, which checks the index, updates the state, informs the owning component and
 * then, unless silent, runs onChanged.
 */
#include "platform/uikit/Controller.h"

#include "platform/core/Log.h"
#include "platform/uikit/UIComponent.h"

namespace diceboard::platform::uikit {

namespace {
// GetPageName returns a reference, so its empty result needs storage that outlives the call.
const std::string kEmpty;
}

Controller::Controller(std::string name, std::vector<std::string> pages)
    : name(std::move(name)), pages_(std::move(pages)) {
    selectedIndex_ = pages_.empty() ? -1 : 0;
}

const std::string& Controller::GetPageName(int index) const {
    if (index < 0 || index >= pageCount()) {
        return kEmpty;
    }
    return pages_[static_cast<size_t>(index)];
}

int Controller::GetPageIndex(std::string_view pageName) const {
    for (int i = 0; i < pageCount(); ++i) {
        if (pages_[static_cast<size_t>(i)] == pageName) {
            return i;
        }
    }
    return -1;
}

void Controller::set_selectedIndex(int index) {
    Select(index, true);
}

void Controller::SetSelectedIndexSilently(int index) {
    Select(index, false);
}

std::string Controller::selectedPage() const {
    return GetPageName(selectedIndex_);
}

void Controller::set_selectedPage(std::string_view pageName) {
    int index = GetPageIndex(pageName);
    if (index < 0) {
        Log::Errorf("controller {}: no page \"{}\"", name, pageName);
        return;
    }
    Select(index, true);
}

bool Controller::Select(int index, bool notify) {
    if (index < -1 || index >= pageCount()) {
        Log::Errorf("controller {}: page index {} out of range (pages: {})", name, index,
                    pageCount());
        return false;
    }
    // Selecting the current page again notifies nobody and leaves previousIndex_ alone.
    if (index == selectedIndex_) {
        return false;
    }
    previousIndex_ = selectedIndex_;
    selectedIndex_ = index;
    // The owner is told even on a silent change; only onChanged is skipped. Both see the new index
    // already in place.
    auto owner = parent_.lock();
    if (owner != nullptr && !owner->isDisposed()) {
        owner->OnControllerChanged(*this);
    }
    if (notify) {
        // Needs the controller to be owned by a shared_ptr; otherwise this throws
        // std::bad_weak_ptr.
        auto keep = shared_from_this();
        EventContext ctx;
        ctx.type = onChanged.type();
        ctx.sender = owner;
        ctx.initiator = owner;
        ctx.data = keep;
        onChanged.Call(ctx);
    }
    return true;
}

}  // namespace diceboard::platform::uikit
