/*
 * Holds the timers and fires the due ones on each Update. Update walks a snapshot of shared
 * entries, so callbacks may add, remove or clear timers meanwhile; a removed flag makes the walk
 * skip an entry. The tick holds new entries back until the next Update, and the generation shows
 * that a callback restarted its own timer.
 */
#include "platform/uikit/Timers.h"

#include <algorithm>

#include "platform/uikit/UIRuntime.h"

namespace diceboard::platform::uikit {

namespace {
// Sums of frame times drift below the exact interval (10 x 0.1 < 1.0).
constexpr double kEpsilon = 1e-9;
}  // namespace

Timers& Timers::Instance() {
    return UIRuntime::Get().timers();
}

// Removed entries do not match, so a callback removed and added again within one Update gets a
// fresh entry.
std::shared_ptr<Timers::Entry> Timers::Find(const Callback& callback) const {
    for (const auto& e : entries_) {
        if (!e->removed && e->callback == callback) {
            return e;
        }
    }
    return nullptr;
}

void Timers::Add(double interval, int repeat, Callback callback, std::any param) {
    if (!callback) {
        return;
    }
    std::shared_ptr<Entry> e = Find(callback);
    if (e == nullptr) {
        e = std::make_shared<Entry>();
        entries_.push_back(e);
    }
    e->callback = std::move(callback);
    e->interval = std::max(0.0, interval);
    e->repeat = std::max(0, repeat);
    e->done = 0;
    e->param = std::move(param);
    e->elapsed = 0;
    e->generation++;
    // If tick_ is 5, Update takes 5 as current and raises tick_ to 6; an entry added by a callback
    // is stamped 6 and skipped, as 6 > 5.
    e->addedAtTick = tick_;
}

bool Timers::Exists(const Callback& callback) const {
    return Find(callback) != nullptr;
}

void Timers::Remove(const Callback& callback) {
    if (std::shared_ptr<Entry> e = Find(callback)) {
        e->removed = true;
    }
}

void Timers::Clear() {
    for (const auto& e : entries_) {
        e->removed = true;
    }
    entries_.clear();
}

int Timers::count() const {
    return static_cast<int>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return !e->removed; }));
}

void Timers::Update(double realDeltaSeconds) {
    deltaTime_ = std::max(0.0, realDeltaSeconds);
    // Entries added from here on carry the new tick and wait for the next Update.
    unsigned long current = tick_++;
    std::vector<std::shared_ptr<Entry>> snapshot = entries_;
    for (const auto& e : snapshot) {
        if (e->removed || e->addedAtTick > current) {
            continue;
        }
        const unsigned generation = e->generation;
        auto fire = [&]() -> bool {
            if (!e->callback.IsAlive()) {
                e->removed = true;  // its object is gone
                return false;
            }
            e->done++;
            if (e->repeat > 0 && e->done >= e->repeat) {
                // Marked before the call, so a callback adding itself again on its last run gets a
                // new entry instead of losing the restart.
                e->removed = true;
            }
            // Called through copies, because a callback that restarts its timer overwrites the
            // entry's callback and param.
            Callback cb = e->callback;
            std::any param = e->param;
            cb(param);
            // Removed, or re-added (restarted) by the callback itself.
            return !e->removed && e->generation == generation;
        };
        if (e->interval <= 0) {
            fire();
            continue;
        }
        e->elapsed += deltaTime_;
        // A long frame catches up on every interval it covered.
        while (e->elapsed + kEpsilon >= e->interval) {
            // With an interval of 0.1, a frame of 0.35 fires three times and carries about 0.05
            // over.
            e->elapsed -= e->interval;
            // The epsilon can let a timer fire slightly early, which leaves a tiny negative rest.
            if (e->elapsed < 0) {
                e->elapsed = 0;
            }
            if (!fire()) {
                break;
            }
        }
    }
    std::erase_if(entries_, [](const auto& e) { return e->removed; });
}

}  // namespace diceboard::platform::uikit
