/*
 * Moves the entry on each track forward and reports what it passes. Update hands the entries to
 * Advance, which cuts the elapsed time at cycle ends, has FireEvents report the events in each
 * piece and calls FireComplete at each end. Callbacks may change tracks meanwhile, so Advance
 * stops once its entry is no longer the current one.
 */
#include "platform/skeleton/AnimationState.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace diceboard::platform::skeleton {

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

void AnimationState::set_data(std::shared_ptr<const SkeletonData> data) {
    data_ = std::move(data);
    // Entries hold names and lengths from the earlier data. Clearing them also makes an Advance
    // interrupted by this call stop before it touches that data again.
    tracks_.clear();
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name,
                                                         bool loop) {
    const SkeletonData::Animation* anim = data_ ? data_->FindAnimation(name) : nullptr;
    if (anim == nullptr) {
        Log::Errorf("skeleton {}: no animation \"{}\"", data_ ? data_->name : "(none)", name);
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>();
    entry->trackIndex = track;
    entry->animationName = anim->name;
    entry->loop = loop;
    entry->AnimationEnd = anim->duration;
    // Replaces the earlier entry without firing Complete for it.
    tracks_[track] = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second;
}

void AnimationState::ClearTrack(int track) {
    tracks_.erase(track);
}

void AnimationState::ClearTracks() {
    tracks_.clear();
}

void AnimationState::Update(double seconds) {
    if (seconds <= 0) {
        return;
    }
    // Copied because callbacks may alter tracks_. An animation they start is not in the copy, so
    // it first moves at the next Update.
    std::vector<std::shared_ptr<TrackEntry>> entries;
    for (const auto& [track, entry] : tracks_) {
        entries.push_back(entry);
    }
    for (const auto& entry : entries) {
        Advance(entry, seconds);
    }
}

void AnimationState::Advance(const std::shared_ptr<TrackEntry>& entry, double seconds) {
    if (entry->completed || data_ == nullptr) {
        return;
    }
    const SkeletonData::Animation* anim = data_->FindAnimation(entry->animationName);
    if (anim == nullptr) {
        return;
    }
    // Compares entries, not names, so restarting the same animation from a callback counts as a
    // replacement.
    auto stillCurrent = [&] { return GetCurrent(entry->trackIndex) == entry; };
    const double end = anim->duration;
    double local = entry->AnimationTime();
    double remaining = seconds;
    // Events at time 0 of a cycle belong to that cycle, so they fire once it starts.
    bool cycleStart = local == 0;
    // One pass per cycle touched: a loop of length 1 at 0.75, given 0.5 s, runs 0.75 to 1,
    // completes, then runs 0 to 0.25.
    while (remaining > 0 || end <= 0) {
        double segEnd = std::min(local + remaining, end);
        FireEvents(entry, *anim, local, segEnd, cycleStart);
        if (!stillCurrent()) {
            return;
        }
        double used = segEnd - local;
        entry->trackTime += used;
        remaining -= used;
        if (segEnd < end) {
            break;
        }
        // Reached the end of a cycle.
        if (!entry->loop) {
            entry->completed = true;
            entry->trackTime = end;
            FireComplete(entry);
            return;
        }
        FireComplete(entry);
        if (!stillCurrent() || end <= 0) {
            return;  // a zero-length loop completes once per update
        }
        local = 0;
        cycleStart = true;
        // Landing exactly on the end leaves the events at time 0 to the next Update.
        if (remaining <= 0) {
            break;
        }
    }
}

void AnimationState::FireEvents(const std::shared_ptr<TrackEntry>& entry,
                                const SkeletonData::Animation& anim, double from, double to,
                                bool includeFrom) {
    for (const SkeletonData::Event& ev : anim.events) {
        // The start is excluded unless a cycle begins there, so an event at 0.5 fires in the step
        // from 0.25 to 0.5 and not again in the one from 0.5 to 0.75.
        bool after = includeFrom ? ev.time >= from : ev.time > from;
        if (after && ev.time <= to) {
            // Callbacks may add or remove listeners; the copy in use does not change until the
            // next event.
            auto listeners = events_;
            for (const auto& cb : listeners) {
                cb(entry, ev.name);
            }
            if (GetCurrent(entry->trackIndex) != entry) {
                return;
            }
        }
    }
}

void AnimationState::FireComplete(const std::shared_ptr<TrackEntry>& entry) {
    auto listeners = complete_;
    for (const auto& cb : listeners) {
        cb(entry);
    }
}

void AnimationState::AddComplete(CompleteCallback cb) {
    if (cb && std::find(complete_.begin(), complete_.end(), cb) == complete_.end()) {
        complete_.push_back(std::move(cb));
    }
}

void AnimationState::RemoveComplete(const CompleteCallback& cb) {
    complete_.erase(std::remove(complete_.begin(), complete_.end(), cb), complete_.end());
}

void AnimationState::AddEvent(EventCallback cb) {
    if (cb && std::find(events_.begin(), events_.end(), cb) == events_.end()) {
        events_.push_back(std::move(cb));
    }
}

void AnimationState::RemoveEvent(const EventCallback& cb) {
    events_.erase(std::remove(events_.begin(), events_.end(), cb), events_.end());
}

}  // namespace diceboard::platform::skeleton
