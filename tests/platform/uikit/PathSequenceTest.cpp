// Path tweens with their waypoint callbacks, and sequences of tweens and callbacks at
// given times, on the toolkit's frame clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UikitFixture.h"
#include "platform/uikit/Tweens.h"

namespace diceboard::platform::uikit::testing {
namespace {

using TweenPaths = UikitTest;

// Points on a path are interpolated in floating point, so they are compared within a small
// tolerance instead of exactly.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-9);
    EXPECT_NEAR(a.y, b.y, 1e-9);
    EXPECT_NEAR(a.z, b.z, 1e-9);
}

TEST_F(TweenPaths, APointRunsItsPathAtAnEvenSpeedFromWhereItIsWhenTheTweenStarts) {
    // This position must not appear in the path: the getter is read when the tween starts, not
    // when it is created. The start then counts as waypoint 0 and the two given points as 1 and 2.
    Vector3 point{5, 5, 5};
    std::vector<std::string> log;
    auto path =
        Tweens::Instance()
            .Path([&] { return point; }, [&](const Vector3& p) { point = p; },
                  {{3, 0, 0}, {3, 1, 0}}, 1)
            ->SetEase(EaseType::Linear)
            ->SetPathType(PathType::Linear)
            ->SetPathMode(PathMode::Full3D)
            ->SetResolution(10)
            ->OnWaypointChange([&](int i) { log.push_back("waypoint " + std::to_string(i)); })
            ->OnComplete([&] { log.push_back("complete"); });
    point = {0, 0, 0};  // moved before the next frame: the path starts here
    EXPECT_TRUE(log.empty());

    // The legs are 3 and 1 long and the whole path takes 1 second, so the point moves 4 units per
    // second whatever the spacing of the waypoints.
    Tick(0.25);  // a quarter of a path 4 long: 1 along the first leg
    EXPECT_EQ(log, std::vector<std::string>{"waypoint 0"});
    ExpectNear(point, {1, 0, 0});
    Tick(0.5);  // 3 along: the first waypoint
    ExpectNear(point, {3, 0, 0});
    EXPECT_EQ(log, (std::vector<std::string>{"waypoint 0", "waypoint 1"}));
    Tick(0.125);  // half way up the short leg
    ExpectNear(point, {3, 0.5, 0});
    Tick(0.125);
    ExpectNear(point, {3, 1, 0});
    // Reaching the last waypoint is announced before the completion, though both fall in the same
    // frame.
    EXPECT_EQ(log,
              (std::vector<std::string>{"waypoint 0", "waypoint 1", "waypoint 2", "complete"}));
    EXPECT_TRUE(path->completed());
    EXPECT_EQ(path->pathMode(), PathMode::Full3D);
    EXPECT_EQ(path->resolution(), 10);

    Tick(1);
    EXPECT_EQ(log.size(), 4u);
    // A completed tween leaves the shared list by itself, and further frames call nothing.
    EXPECT_EQ(Tweens::Instance().count(), 0);
}

TEST_F(TweenPaths, OneLongFrameAnnouncesEveryWaypointInOrderBeforeTheCompletion) {
    Vector3 point;
    std::vector<int> reached;
    bool completed = false;
    Tweens::Instance()
        .Path([&] { return point; }, [&](const Vector3& p) { point = p; },
              {{1, 0, 0}, {2, 0, 0}, {2, 2, 0}}, 0.2)
        ->OnWaypointChange([&](int i) {
            // Checked inside the callback, because the final state alone could not show that every
            // waypoint came before the completion.
            EXPECT_FALSE(completed);
            reached.push_back(i);
        })
        ->OnComplete([&] { completed = true; });
    Tick(5);
    EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_TRUE(completed);
    ExpectNear(point, {2, 2, 0});
}

TEST_F(TweenPaths, APathToWhereThePointStandsReachesItsWaypointAtTheEnd) {
    Vector3 point{1, 1, 1};
    std::vector<int> reached;
    Tweens::Instance()
        .Path([&] { return point; }, [&](const Vector3& p) { point = p; }, {{1, 1, 1}}, 0.2)
        ->SetEase(EaseType::Linear)
        ->OnWaypointChange([&](int i) { reached.push_back(i); });
    Tick(0.1);
    // The path has no length, so waypoint 1 cannot be judged by distance: the point already stands
    // there, yet it is announced only when the 0.2 seconds are over.
    EXPECT_EQ(reached, std::vector<int>{0});
    Tick(0.1);
    EXPECT_EQ(reached, (std::vector<int>{0, 1}));
    ExpectNear(point, {1, 1, 1});
}

TEST_F(TweenPaths, AValueTweenWithAGetterReadsItsStartAfterItsDelay) {
    double y = 0;
    Tweens::Instance()
        .To([&] { return y; }, [&](double v) { y = v; }, 10, 1)
        ->SetEase(EaseType::Linear)
        ->SetDelay(0.5);
    // Changes made during the delay are neither overwritten nor used; what counts is the value at
    // 0.5 s, when the delay ends.
    y = 2;
    Tick(0.25);
    EXPECT_DOUBLE_EQ(y, 2);  // still waiting
    y = 6;
    Tick(0.25);  // starts from 6 now
    EXPECT_DOUBLE_EQ(y, 6);
    Tick(0.5);
    // Half of the way from 6 to 10.
    EXPECT_DOUBLE_EQ(y, 8);
    Tick(0.5);
    EXPECT_DOUBLE_EQ(y, 10);
}

// A hop's bounce: up in 0.25 s, then at 0.25 s a call and down in 0.0625 s (times that
// add up exactly in binary).
struct Bounce {
    double y = 0;
    std::vector<std::string> log;
    std::shared_ptr<Sequence> sequence;

    explicit Bounce(double up = 0.25, double down = 0.0625) {
        auto& tweens = Tweens::Instance();
        // Both lambdas hold this, so a Bounce must stay at its address and outlive its sequence.
        auto get = [this] { return y; };
        auto set = [this](double v) { y = v; };
        sequence = tweens.NewSequence();
        // Each tween reads its start through the getter when its turn comes, so the one going down
        // starts from the 0.5 that the first one reached and not from the 0 at construction. Both
        // the end of the first tween and the callback fall at the time up, and the completion is
        // logged first.
        sequence
            ->Insert(0, tweens.To(get, set, 0.5, up)->SetEase(EaseType::Linear)->OnComplete([this] {
                // std::to_string writes a double with six decimals, hence "up 0.500000" in the
                // expected logs.
                log.push_back("up " + std::to_string(y));
            }))
            ->InsertCallback(up, [this] { log.push_back("land " + std::to_string(y)); })
            ->Insert(up,
                     tweens.To(get, set, 0, down)->SetEase(EaseType::Linear)->OnComplete([this] {
                         log.push_back("down " + std::to_string(y));
                     }))
            ->OnComplete([this] { log.push_back("done"); });
    }
};

TEST_F(TweenPaths, ASequenceRunsItsTweensAndCallbacksAtTheirTimes) {
    Bounce bounce;
    // The sequence lasts until its latest item ends: 0.25 + 0.0625.
    EXPECT_DOUBLE_EQ(bounce.sequence->duration(), 0.3125);
    // The inserted tweens run inside the sequence only.
    EXPECT_EQ(Tweens::Instance().count(), 1);

    Tick(0.125);
    // Half of the 0.25 s rise to 0.5.
    EXPECT_DOUBLE_EQ(bounce.y, 0.25);
    EXPECT_TRUE(bounce.log.empty());
    Tick(0.125);
    EXPECT_EQ(bounce.log, (std::vector<std::string>{"up 0.500000", "land 0.500000"}));
    Tick(0.03125);  // the way down starts from the top
    EXPECT_DOUBLE_EQ(bounce.y, 0.25);
    Tick(0.03125);
    EXPECT_DOUBLE_EQ(bounce.y, 0);
    EXPECT_EQ(bounce.log,
              (std::vector<std::string>{"up 0.500000", "land 0.500000", "down 0.000000", "done"}));
    Tick(1);
    EXPECT_EQ(bounce.log.size(), 4u);
    EXPECT_EQ(Tweens::Instance().count(), 0);
}

TEST_F(TweenPaths, AFramePastTheWholeSequenceRunsItsItemsInTimeOrder) {
    Bounce bounce;
    // One frame covers all 0.3125 seconds. The logged heights still match the slow run, so each
    // item is finished before the next one reads its start.
    Tick(3);
    EXPECT_EQ(bounce.log,
              (std::vector<std::string>{"up 0.500000", "land 0.500000", "down 0.000000", "done"}));
    EXPECT_DOUBLE_EQ(bounce.y, 0);
}

TEST_F(TweenPaths, KillingASequenceStopsItsItemsOrRunsThemToTheEnd) {
    Bounce stopped;
    Tick(0.125);
    // A plain Kill leaves the value where it is and runs neither the remaining items nor the
    // completion callback.
    stopped.sequence->Kill();
    Tick(1);
    EXPECT_DOUBLE_EQ(stopped.y, 0.25);
    EXPECT_TRUE(stopped.log.empty());

    Bounce finished;
    Tick(0.125);
    // With true, the remaining items and the completion run inside this call, with no further
    // frame needed.
    finished.sequence->Kill(true);
    EXPECT_EQ(finished.log,
              (std::vector<std::string>{"up 0.500000", "land 0.500000", "down 0.000000", "done"}));
    EXPECT_EQ(Tweens::Instance().count(), 0);
}

TEST_F(TweenPaths, ASequenceOfACallbackAloneRunsItOnTheNextFrame) {
    int calls = 0;
    auto seq = Tweens::Instance().NewSequence()->InsertCallback(0, [&] { ++calls; });
    // A callback at time 0 waits for the next frame instead of running when it is inserted. The
    // sequence has no length, so that same frame completes it.
    EXPECT_EQ(calls, 0);
    Tick(1.0 / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(seq->completed());
}

}  // namespace
}  // namespace diceboard::platform::uikit::testing
