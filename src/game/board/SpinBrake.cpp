/*
 * Brakes a turning wheel so that it comes to rest at a chosen angle. Step runs once per frame and
 * moves the state from Runing through WillReduce and Reduce to Result, and Calculation fixes the
 * stopping plan at the moment braking is decided. Reset restores the motion values but leaves
 * state and target alone, so the caller sets those separately.
 */
#include "game/board/SpinBrake.h"

#include <cmath>

namespace diceboard {

void SpinBrake::Reset() {
    minTime = kMinTime;
    speed = kSpeed;
    reduceDis = 0;
    reduce = kReduce;
    supplyAngle = 0;
}

void SpinBrake::ClearTarget() {
    tagAngle = kNoTarget;
    anyAngle = false;
}

void SpinBrake::SetTarget(int angle) {
    tagAngle = angle;
    anyAngle = false;
}

void SpinBrake::SetAnyAngle() {
    tagAngle = kNoTarget;
    anyAngle = true;
}

bool SpinBrake::Step(float delta, float& rotation) {
    switch (state) {
        case RunState::Runing: {
            minTime -= delta;
            Rotate(rotation);
            const bool met = anyAngle || (tagAngle >= 0 && tagAngle == static_cast<int>(rotation));
            if (met && minTime <= 0) {
                state = RunState::WillReduce;
                Calculation();
            }
            return false;
        }
        // The strict comparison leaves a rest of at most one frame's turn unturned, and the frame
        // that switches to Reduce does not move the wheel.
        case RunState::WillReduce:
            if (supplyAngle > speed) {
                supplyAngle -= speed;
                Rotate(rotation);
            } else {
                state = RunState::Reduce;
            }
            return false;
        case RunState::Reduce:
            speed -= reduce;
            if (speed > 0) {
                Rotate(rotation);
                return false;
            }
            state = RunState::Result;
            return true;
        default:
            return false;
    }
}

void SpinBrake::Rotate(float& rotation) const {
    if (state == RunState::Runing && rotation > 360.0f) {
        rotation = std::fmod(rotation, 360.0f);
    }
    rotation += speed;
}

// With speed 5 and reduce 0.04 the sum is about 310 degrees, so supplyAngle becomes about 50.
// Speed drops before it is added, as in Step's Reduce case.
void SpinBrake::Calculation() {
    reduceDis = 0;
    float s = speed;
    float sum = 0;
    if (s > 0) {
        do {
            s -= reduce;
            sum += s;
        } while (s > 0);
    }
    reduceDis = sum;
    supplyAngle = 360.0f - std::fmod(sum, 360.0f);
}

}  // namespace diceboard
