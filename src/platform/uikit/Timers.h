#pragma once

#include <any>
#include <memory>
#include <vector>

#include "platform/core/Delegate.h"

namespace diceboard::platform::uikit {

// The toolkit's timers, counted in real seconds (the engine's time scale does not touch
// them). A callback is one timer: adding it again restarts it with the new settings.
// Callbacks run inside Update(); timers added during an Update start counting at the
// next one.
class Timers {
  public:
    using Callback = Delegate<void(const std::any&)>;

    static Timers& Instance();

    // repeat 0 runs for ever; an interval of 0 runs once per Update.
    void Add(double interval, int repeat, Callback callback, std::any param = {});
    void AddUpdate(Callback callback, std::any param = {}) {
        Add(0, 0, std::move(callback), std::move(param));
    }
    void CallLater(Callback callback, std::any param = {}) {
        Add(0, 1, std::move(callback), std::move(param));
    }
    bool Exists(const Callback& callback) const;
    void Remove(const Callback& callback);
    void Clear();
    int count() const;

    // One frame: the real seconds since the last one.
    void Update(double realDeltaSeconds);
    // The delta of the Update in progress (of the last one between Updates).
    double deltaTime() const { return deltaTime_; }

  private:
    struct Entry {
        Callback callback;
        double interval = 0;
        int repeat = 0;
        int done = 0;
        std::any param;
        double elapsed = 0;
        unsigned generation = 0;
        unsigned long addedAtTick = 0;
        bool removed = false;
    };

    std::shared_ptr<Entry> Find(const Callback& callback) const;

    std::vector<std::shared_ptr<Entry>> entries_;
    unsigned long tick_ = 0;
    double deltaTime_ = 0;
};

}  // namespace diceboard::platform::uikit
