#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/uikit/EventContext.h"

namespace diceboard::platform::uikit {

// One event of an object ("onClick", "onChanged", ...): a list of delegates, with or
// without the event context. Adding a delegate that is already there does nothing;
// removing one that is absent does nothing.
class EventListener {
  public:
    using Callback = Delegate<void(EventContext&)>;
    using Callback0 = Delegate<void()>;

    explicit EventListener(std::string type) : type_(std::move(type)) {}

    const std::string& type() const { return type_; }

    void Add(Callback cb);
    void Add(Callback0 cb);
    void Remove(const Callback& cb);
    void Remove(const Callback0& cb);
    // Replaces every listener with this one.
    void Set(Callback cb);
    void Set(Callback0 cb);
    void Clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    bool Has(const Callback& cb) const;
    bool Has(const Callback0& cb) const;

    // Runs the listeners present when the call starts (removing one during the call
    // still skips it). False when there were none.
    bool Call(EventContext& context);

  private:
    using Entry = std::variant<Callback, Callback0>;

    std::string type_;
    std::vector<Entry> entries_;
};

}  // namespace diceboard::platform::uikit
