/*
 * Keeps an ordered list of callbacks, with or without a context argument, and runs them in the
 * order added. Add ignores empty and already listed callbacks, and Call works on a copy so that
 * listeners may change the list while it runs.
 */
#include "platform/uikit/EventListener.h"

#include <algorithm>

namespace diceboard::platform::uikit {

namespace {

template <class T, class V>
bool Holds(const V& entry, const T& cb) {
    // Entries of the other callback kind yield null here and so never match.
    const T* held = std::get_if<T>(&entry);
    return held != nullptr && *held == cb;
}

}  // namespace

void EventListener::Add(Callback cb) {
    if (cb && !Has(cb)) {
        entries_.emplace_back(std::move(cb));
    }
}

void EventListener::Add(Callback0 cb) {
    if (cb && !Has(cb)) {
        entries_.emplace_back(std::move(cb));
    }
}

void EventListener::Remove(const Callback& cb) {
    std::erase_if(entries_, [&](const Entry& e) { return Holds(e, cb); });
}

void EventListener::Remove(const Callback0& cb) {
    std::erase_if(entries_, [&](const Entry& e) { return Holds(e, cb); });
}

void EventListener::Set(Callback cb) {
    // Clearing first leaves the new callback as the sole entry, or none at all if it is empty.
    entries_.clear();
    Add(std::move(cb));
}

void EventListener::Set(Callback0 cb) {
    entries_.clear();
    Add(std::move(cb));
}

bool EventListener::Has(const Callback& cb) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return Holds(e, cb); });
}

bool EventListener::Has(const Callback0& cb) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return Holds(e, cb); });
}

bool EventListener::Call(EventContext& context) {
    if (entries_.empty()) {
        return false;
    }
    // A listener added during the call is not in the copy and waits for the next Call.
    std::vector<Entry> snapshot = entries_;
    for (const Entry& entry : snapshot) {
        // A listener removed by an earlier one in this call does not run.
        bool present = std::visit([&](const auto& cb) { return Has(cb); }, entry);
        if (!present) {
            continue;
        }
        std::visit(
            [&](const auto& cb) {
                using T = std::decay_t<decltype(cb)>;
                if constexpr (std::is_same_v<T, Callback>) {
                    // All listeners share one context, so a later one sees what an earlier one
                    // changed. StopPropagation does not end this loop.
                    cb(context);
                } else {
                    cb();
                }
            },
            entry);
    }
    // True means there were listeners at the start, even if some were removed before their turn.
    return true;
}

}  // namespace diceboard::platform::uikit
