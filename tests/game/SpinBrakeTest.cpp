// The spin-to-angle brake on its own: the braking distance it computes, and whole plays
// frame by frame from a start rotation to the rest on the target.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/board/SpinBrake.h"

namespace diceboard {
namespace {

constexpr float kFrame = 1.0f / 60;

// What one play did, frame by frame.
struct Play {
    int runFrames = 0;     // frames in Runing, the one that met the target included
    int fullFrames = 0;    // turning frames of WillReduce
    int brakeFrames = 0;   // turning frames of Reduce
    int switchFrames = 0;  // frames that only changed the state (no turn in them)
    float metAt = -1;      // rotation in the frame that met the target
    float rest = -1;       // rotation at rest
    bool rested = false;
};

Play PlayFrom(SpinBrake& brake, float rotation, float delta = kFrame, int limit = 5000) {
    Play play;
    brake.state = RunState::Runing;
    for (int f = 0; f < limit; ++f) {
        const RunState before = brake.state;
        const bool done = brake.Step(delta, rotation);
        switch (before) {
            case RunState::Runing:
                ++play.runFrames;
                if (brake.state == RunState::WillReduce) {
                    play.metAt = rotation;
                }
                break;
            case RunState::WillReduce:
            case RunState::Reduce:
                // A frame turns the wheel exactly when it stays in its phase; the last
                // braking steps are too small to move a rotation of several hundred.
                if (brake.state == before) {
                    ++(before == RunState::WillReduce ? play.fullFrames : play.brakeFrames);
                } else {
                    ++play.switchFrames;
                }
                break;
            default:
                break;
        }
        if (done) {
            play.rested = true;
            play.rest = rotation;
            return play;
        }
    }
    play.rest = rotation;
    return play;
}

TEST(SpinBrakeTest, TheBrakeOfFullSpeedIsOneTurnOfTenFullAndOneHundredTwentyFiveBrakingFrames) {
    SpinBrake brake;
    brake.Calculation();
    EXPECT_EQ(brake.reduceDis, 309.96024f);
    EXPECT_EQ(brake.supplyAngle, 50.039764f);
    // Computed once: braking does not change it.
    EXPECT_EQ(brake.speed, 5.0f);
}

TEST(SpinBrakeTest, APlayComesToRestOnItsTargetOneTurnAfterMeetingIt) {
    struct Case {
        std::string name;
        float start;
        int target;
    };
    const std::vector<Case> cases = {
        {"turntable row 2", 0, 330},
        {"turntable row 0 is met at 360 before the fold", 0, 360},
        {"from where the last play rested, past 360", 690.00018f, 255},
        {"lucky wheel cash of mold 1", 120.0002f, 60},
        {"lucky wheel other kinds", 60.0002f, 120},
        {"a target just ahead of the start", 350, 355},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SpinBrake brake;
        brake.SetTarget(c.target);
        const Play play = PlayFrom(brake, c.start);
        ASSERT_TRUE(play.rested);
        EXPECT_EQ(brake.state, RunState::Result);
        EXPECT_EQ(static_cast<int>(play.metAt), c.target);
        // Not before the minimum of 2 s of game time (121 frames counted down in float).
        EXPECT_GE(play.runFrames, 121);
        EXPECT_LE(play.runFrames, 120 + 72);
        EXPECT_EQ(play.fullFrames, 10);
        EXPECT_EQ(play.brakeFrames, 125);
        EXPECT_EQ(play.switchFrames, 2);  // into Reduce, and into Result
        EXPECT_NEAR(play.rest - play.metAt, 360.0002f, 1e-4f);
        EXPECT_EQ(static_cast<int>(std::fmod(play.rest, 360.0f)), c.target % 360);
    }
}

TEST(SpinBrakeTest, WithoutATargetTheWheelKeepsFullSpeedAndFoldsEachTurn) {
    SpinBrake brake;
    const Play play = PlayFrom(brake, 0, kFrame, 600);
    EXPECT_FALSE(play.rested);
    EXPECT_EQ(brake.state, RunState::Runing);
    EXPECT_EQ(brake.speed, 5.0f);
    EXPECT_GT(play.rest, 0.0f);
    EXPECT_LE(play.rest, 365.0f);
}

TEST(SpinBrakeTest, ADrawWithoutAnAngleBrakesWhereverTheWheelIsOnceTheMinimumTimeHasPassed) {
    SpinBrake brake;
    brake.SetAnyAngle();
    const Play play = PlayFrom(brake, 7);
    ASSERT_TRUE(play.rested);
    // 2 s of sixtieths counted down in float run out in the 121st frame.
    EXPECT_EQ(play.runFrames, 121);
    EXPECT_EQ(play.fullFrames + play.brakeFrames, 135);
    EXPECT_NEAR(play.rest - play.metAt, 360.0002f, 1e-4f);
}

TEST(SpinBrakeTest, ATargetPassedWithinTheMinimumTimeIsMetOnTheNextTurn) {
    SpinBrake brake;
    brake.SetTarget(60);
    float rotation = 0;
    brake.state = RunState::Runing;
    for (int f = 0; f < 12; ++f) {  // 60 degrees in 12 frames, long before 2 s
        brake.Step(kFrame, rotation);
    }
    EXPECT_EQ(rotation, 60.0f);
    EXPECT_EQ(brake.state, RunState::Runing);
    const Play play = PlayFrom(brake, rotation);
    ASSERT_TRUE(play.rested);
    EXPECT_EQ(static_cast<int>(play.metAt), 60);
    // Passes 60 again every 72 frames; the first pass after 2 s is at frame 12 + 72 + 72.
    EXPECT_EQ(12 + play.runFrames, 156);
}

TEST(SpinBrakeTest, OnlyAFullSpeedWheelFoldsItsRotation) {
    SpinBrake brake;
    brake.state = RunState::Runing;
    float rotation = 362;
    brake.Rotate(rotation);
    EXPECT_EQ(rotation, 7.0f);
    brake.state = RunState::Reduce;
    rotation = 362;
    brake.Rotate(rotation);
    EXPECT_EQ(rotation, 367.0f);
}

TEST(SpinBrakeTest, ClearingTheTargetForgetsTheLastDraw) {
    SpinBrake brake;
    brake.SetTarget(300);
    brake.ClearTarget();
    EXPECT_EQ(brake.tagAngle, SpinBrake::kNoTarget);
    EXPECT_FALSE(PlayFrom(brake, 0, kFrame, 1000).rested);
    brake.SetAnyAngle();
    brake.ClearTarget();
    EXPECT_FALSE(brake.anyAngle);
}

}  // namespace
}  // namespace diceboard
