#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/skeleton/SkeletonData.h"
#include "platform/skeleton/TrackEntry.h"

namespace diceboard::platform::skeleton {

// Plays named animations of a SkeletonData on numbered tracks. Time only moves in
// Update(seconds); Complete fires at every end of an animation (every loop for a looping
// one), Event for every named event the time passes.
class AnimationState {
  public:
    using CompleteCallback = Delegate<void(std::shared_ptr<TrackEntry>)>;
    using EventCallback = Delegate<void(std::shared_ptr<TrackEntry>, std::string)>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data = nullptr);

    void set_data(std::shared_ptr<const SkeletonData> data);
    const std::shared_ptr<const SkeletonData>& data() const { return data_; }

    // Starts the animation on the track from its beginning; nullptr (and an error line)
    // when the data has no animation of that name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    void ClearTrack(int track);
    void ClearTracks();

    void Update(double seconds);

    void AddComplete(CompleteCallback cb);
    void RemoveComplete(const CompleteCallback& cb);
    void AddEvent(EventCallback cb);
    void RemoveEvent(const EventCallback& cb);

  private:
    void Advance(const std::shared_ptr<TrackEntry>& entry, double seconds);
    void FireEvents(const std::shared_ptr<TrackEntry>& entry, const SkeletonData::Animation& anim,
                    double from, double to, bool includeFrom);
    void FireComplete(const std::shared_ptr<TrackEntry>& entry);

    std::shared_ptr<const SkeletonData> data_;
    std::map<int, std::shared_ptr<TrackEntry>> tracks_;
    std::vector<CompleteCallback> complete_;
    std::vector<EventCallback> events_;
};

}  // namespace diceboard::platform::skeleton
