#pragma once

#include "game/board/RunState.h"

namespace diceboard {

// The spin-to-angle brake of the bet turntable and the lucky wheel: the wheel turns at
// full speed until, after a minimum time, its rotation passes the target angle; it then
// turns the rest of a full turn at full speed and brakes, so that it comes to rest one
// turn (and a rounding error) past the frame that met the target, on the target. Angles
// are degrees per rendered frame and the arithmetic is single precision throughout, so
// the same frames always give the same positions.
class SpinBrake {
  public:
    static constexpr int kNoTarget = -1;
    static constexpr float kSpeed = 5;
    static constexpr float kReduce = 0.04f;
    static constexpr float kMinTime = 2;

    RunState state = RunState::Normal;
    // Seconds of game time the wheel turns at least before it may brake.
    float minTime = kMinTime;
    // Target rotation in whole degrees; kNoTarget while none is known.
    int tagAngle = kNoTarget;
    // Degrees per frame.
    float speed = kSpeed;
    // Total angle of the braking phase.
    float reduceDis = 0;
    // Speed lost per braking frame.
    float reduce = kReduce;
    // Angle still to turn at full speed before braking.
    float supplyAngle = 0;
    // A draw came that names no angle: the wheel brakes wherever it is once the minimum
    // time has passed.
    bool anyAngle = false;

    // Full speed, no braking distance, the minimum time again; the target is kept.
    void Reset();
    // Starts a play with no target: only the coming draw may set one.
    void ClearTarget();
    void SetTarget(int angle);
    void SetAnyAngle();

    // One frame of the brake: `delta` is the frame's game time, `rotation` the wheel's.
    // True in the frame in which the wheel comes to rest (the state is then Result).
    bool Step(float delta, float& rotation);
    // One step of the wheel; in Runing a rotation past 360 is folded back first.
    void Rotate(float& rotation) const;
    // The braking distance and the full-speed rest of the turn before it.
    void Calculation();
};

}  // namespace diceboard
