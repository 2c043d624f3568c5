#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"

namespace diceboard {

// An ordered list of subscribers that code adds itself to and removes itself
// from (by identity). Invoke calls them in order over a copy of the list; an
// error thrown by one stops the call and reaches the caller.
template <class... Args>
class Multicast {
  public:
    using Subscriber = platform::Delegate<void(Args...)>;

    void Add(Subscriber subscriber) {
        if (subscriber) {
            subscribers_.push_back(std::move(subscriber));
        }
    }
    // Takes out the last equal subscriber.
    void Remove(const Subscriber& subscriber) {
        for (auto it = subscribers_.rbegin(); it != subscribers_.rend(); ++it) {
            if (*it == subscriber) {
                subscribers_.erase(std::next(it).base());
                return;
            }
        }
    }
    void Clear() { subscribers_.clear(); }

    bool HasSubscribers() const { return !subscribers_.empty(); }
    std::size_t Count() const { return subscribers_.size(); }

    void Invoke(Args... args) const {
        std::vector<Subscriber> copy = subscribers_;
        for (const Subscriber& s : copy) {
            s(args...);
        }
    }

  private:
    std::vector<Subscriber> subscribers_;
};

}  // namespace diceboard
