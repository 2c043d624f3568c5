/*
 * Pure arithmetic for reel braking and the needle's swing and zones; it keeps no state between
 * calls.
 */
#include "game/board/MiniGameMotion.h"

#include <cmath>

namespace diceboard {

float MiniGameMotion::BrakingLine(float line, float speed, float reduce) {
    float s = speed;
    while (s > 0.0f) {
        // The speed drops before it is taken off, so the last pass can add a little back: from
        // speed 1 by 0.4 the line loses 0.6 and 0.2, then regains 0.2.
        s -= reduce;
        line -= s;
    }
    return line;
}

float MiniGameMotion::NeedleStep(float rotation, float speed, int& leftRight) {
    if (std::fabs(rotation) > kNeedleTurn) {
        leftRight = -leftRight;
    }
    return rotation + speed * static_cast<float>(leftRight);
}

// An angle exactly on a border belongs to the zone on its right: -34 gives 2, 0 gives 1.
int MiniGameMotion::NeedleMold(float rotation) {
    if (rotation < -68.0f) {
        return 2;
    }
    if (rotation < -34.0f) {
        return 1;
    }
    if (rotation < 0.0f) {
        return 2;
    }
    if (rotation < 34.0f) {
        return 1;
    }
    if (rotation < 68.0f) {
        return 2;
    }
    return 1;
}

}  // namespace diceboard
