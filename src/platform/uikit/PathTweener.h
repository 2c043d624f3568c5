#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/uikit/Tween.h"
#include "platform/uikit/Vector3.h"

namespace diceboard::platform::uikit {

// How the points of a path are joined: straight lines.
enum class PathType { Linear };
// Whether the moved object turns to look along the path; headless nothing turns, so the
// mode is only kept.
enum class PathMode { Ignore, Full3D };

// A point moving along a path: from where the getter says it is when the tween starts,
// through the waypoints in order, at an even speed along the path's length (shaped by
// the ease). Every position goes to the setter. The waypoint callback runs with 0 as the
// tween starts and with i once the point reaches waypoint i (the path's points count from
// 1), each exactly once and in order, also when one frame passes several.
class PathTweener : public TweenSettings<PathTweener> {
  public:
    using Getter = std::function<Vector3()>;
    using Setter = std::function<void(const Vector3&)>;
    using WaypointCallback = std::function<void(int index)>;

    PathTweener(Getter getter, Setter setter, std::vector<Vector3> waypoints, double duration);

    std::shared_ptr<PathTweener> SetPathType(PathType type);
    std::shared_ptr<PathTweener> SetPathMode(PathMode mode);
    // Points per segment of a curved path; straight lines need none.
    std::shared_ptr<PathTweener> SetResolution(int resolution);
    std::shared_ptr<PathTweener> OnWaypointChange(WaypointCallback cb);

    PathType pathType() const { return pathType_; }
    PathMode pathMode() const { return pathMode_; }
    int resolution() const { return resolution_; }
    const std::vector<Vector3>& waypoints() const { return waypoints_; }
    // The last position handed to the setter (the start before the tween starts).
    const Vector3& position() const { return position_; }

  protected:
    void Startup() override;
    void Evaluate(double seconds) override;

  private:
    // Runs the waypoint callbacks up to `reached`, in order, each once.
    void Announce(int reached);

    Getter getter_;
    Setter setter_;
    std::vector<Vector3> waypoints_;
    // The start, then the waypoints; the path's length up to each of them.
    std::vector<Vector3> points_;
    std::vector<double> lengths_;
    Vector3 position_;
    int announced_ = -1;
    PathType pathType_ = PathType::Linear;
    PathMode pathMode_ = PathMode::Ignore;
    int resolution_ = 10;
    WaypointCallback onWaypoint_;
};

}  // namespace diceboard::platform::uikit
