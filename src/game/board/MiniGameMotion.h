#pragma once

namespace diceboard {

// The arithmetic of the mini-games' motion, apart from their windows. Everything runs in
// single precision, per rendered frame, so the same frames give the same positions.
class MiniGameMotion {
  public:
    MiniGameMotion() = delete;

    // ---- slot machine reels ----------------------------------------------------
    static constexpr float kReelSpeed = 25.0f;
    static constexpr float kReelReduce = 0.2f;

    // Pixels a reel's icons move in one frame at that speed: the whole part, toward zero.
    static int ReelStep(float speed) { return static_cast<int>(speed); }
    // The braking line of the result icon: from `line`, for every frame of braking from
    // `speed` down by `reduce`, the speed left after that frame is taken off.
    static float BrakingLine(float line, float speed, float reduce);

    // ---- game room needle ------------------------------------------------------
    static constexpr float kNeedleSpeed = 8.0f;
    // Beyond this (either way) the needle turns back before its next step.
    static constexpr float kNeedleTurn = 85.0f;

    // One step of the needle: the direction flips first when the rotation is past the
    // turn, then the rotation moves by speed in that direction.
    static float NeedleStep(float rotation, float speed, int& leftRight);
    // The reward kind of the zone the needle stops in: 2 and 1 alternate over the
    // borders -68, -34, 0, 34 and 68 degrees, 2 leftmost.
    static int NeedleMold(float rotation);
};

}  // namespace diceboard
