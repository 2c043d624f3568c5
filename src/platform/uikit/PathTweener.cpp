/*
 * Moves a position along straight segments from its starting value through the waypoints, by
 * distance covered, so a long segment takes a larger share of the eased progress than a short one.
 * Startup must run first: it builds the points and the running lengths that Evaluate searches.
 */
#include "platform/uikit/PathTweener.h"

#include <cmath>

namespace diceboard::platform::uikit {

namespace {

double Distance(const Vector3& a, const Vector3& b) {
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                     (b.z - a.z) * (b.z - a.z));
}

Vector3 Lerp(const Vector3& a, const Vector3& b, double k) {
    return {a.x + (b.x - a.x) * k, a.y + (b.y - a.y) * k, a.z + (b.z - a.z) * k};
}

}  // namespace

PathTweener::PathTweener(Getter getter, Setter setter, std::vector<Vector3> waypoints,
                         double duration)
    : TweenSettings(duration),
      getter_(std::move(getter)),
      setter_(std::move(setter)),
      waypoints_(std::move(waypoints)) {}

std::shared_ptr<PathTweener> PathTweener::SetPathType(PathType type) {
    pathType_ = type;
    return Self();
}

std::shared_ptr<PathTweener> PathTweener::SetPathMode(PathMode mode) {
    pathMode_ = mode;
    return Self();
}

std::shared_ptr<PathTweener> PathTweener::SetResolution(int resolution) {
    resolution_ = resolution;
    return Self();
}

std::shared_ptr<PathTweener> PathTweener::OnWaypointChange(WaypointCallback cb) {
    onWaypoint_ = std::move(cb);
    return Self();
}

// The start value is read here, not at construction. For x positions 0, 10 and 30 the lengths are
// 0, 10 and 30.
void PathTweener::Startup() {
    position_ = getter_ ? getter_() : Vector3{};
    points_.assign(1, position_);
    points_.insert(points_.end(), waypoints_.begin(), waypoints_.end());
    lengths_.assign(1, 0.0);
    for (std::size_t i = 1; i < points_.size(); ++i) {
        lengths_.push_back(lengths_.back() + Distance(points_[i - 1], points_[i]));
    }
    Announce(0);
}

void PathTweener::Evaluate(double /*seconds*/) {
    if (points_.empty()) {
        return;
    }
    // With those lengths, f = 0.5 covers 15: i becomes 1, and 5 of the 20 units give 0.25, so x is
    // 15.
    const double f = Ease(ease_, normalizedTime());
    const double total = lengths_.back();
    const double at = f * total;
    // The last point at or before the distance covered; an empty path stays at its start.
    std::size_t i = 0;
    while (i + 1 < points_.size() && lengths_[i + 1] <= at) {
        ++i;
    }
    if (f >= 1) {
        position_ = points_.back();
        i = points_.size() - 1;
    } else if (i + 1 < points_.size()) {
        // An ease below 0 can meet a first segment of no length, hence the guard against dividing
        // by zero.
        const double segment = lengths_[i + 1] - lengths_[i];
        position_ =
            Lerp(points_[i], points_[i + 1], segment > 0 ? (at - lengths_[i]) / segment : 0);
    } else {
        position_ = points_[i];
    }
    if (setter_) {
        setter_(position_);
    }
    // Without any length to cover, the waypoints are reached at the end only.
    Announce(total > 0 || f >= 1 ? static_cast<int>(i) : 0);
}

// Reports every point passed since the last call, in order, even if one step skips several. The
// count never goes back, so an ease that swings back repeats nothing.
void PathTweener::Announce(int reached) {
    while (announced_ < reached && !killed_) {
        ++announced_;
        if (onWaypoint_) {
            // The copy keeps the running callback alive if it replaces onWaypoint_; a kill from
            // inside it ends the loop.
            WaypointCallback cb = onWaypoint_;
            cb(announced_);
        }
    }
}

}  // namespace diceboard::platform::uikit
