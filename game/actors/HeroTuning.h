// The hero's movement numbers, and what follows from them for level design. The game (Hero, the
// rushing enemy that falls as the hero does) and the level baker's checks (tools/levels) include
// this one header, so a change of the movement moves the limits a level sketch is held to.
// Header only, with nothing but the language: the tools build without the game.
#pragma once

namespace HeroTuning {

inline constexpr float kRunSpeed = 340;         // points/s; the level sets the same through baseSpeed
inline constexpr float kJumpSpeed = 950;        // first jump, from the ground
inline constexpr float kAirJumpSpeed = 700;     // the one extra jump in the air
inline constexpr float kReleasedRiseCap = 500;  // letting go of jump cuts the rise to this
inline constexpr float kGravity = 2000;         // points/s^2
inline constexpr float kMaxFallSpeed = 1500;
inline constexpr float kWaterDrag = 0.9f;  // velocity kept per frame in water
inline constexpr int kBaseMaxHp = 4;

inline constexpr float kTileSize = 32;  // points per map tile

namespace detail {
constexpr double sqrt(double x) {
    double r = x > 1 ? x : 1;
    for (int i = 0; i < 64; ++i) r = 0.5 * (r + x / r);
    return r;
}
}  // namespace detail

// Continuous-time figures for a hero holding jump and running (the game's 60 Hz steps land a few
// points short of these).
// Height of a held ground jump, and what the air jump at its top adds.
constexpr double jumpHeight() { return double(kJumpSpeed) * kJumpSpeed / (2.0 * kGravity); }
constexpr double airJumpHeight() { return double(kAirJumpSpeed) * kAirJumpSpeed / (2.0 * kGravity); }
// Horizontal distance covered by a held ground jump landing at the height it started from.
constexpr double jumpReach() { return 2.0 * kJumpSpeed / kGravity * kRunSpeed; }
// The same with the air jump at the top of the first (the fall stays under the speed cap).
constexpr double doubleJumpReach() {
    const double rise = (double(kJumpSpeed) + kAirJumpSpeed) / kGravity;
    const double fall = detail::sqrt(2.0 * (jumpHeight() + airJumpHeight()) / kGravity);
    return (rise + fall) * kRunSpeed;
}

// Whole tiles of the figures above.
constexpr int tiles(double points) { return static_cast<int>(points / kTileSize); }

// What the level baker holds a sketch to, with margins for a player who is not frame-perfect:
// the widest pit to clear with a full jump (reach 10 tiles: 8), with the air jump too (15: 12),
// and the highest ledge to reach with both jumps (10 tiles up: 9).
constexpr int maxPlainGap() { return tiles(jumpReach()) - 2; }
constexpr int maxDoubleGap() { return tiles(doubleJumpReach()) - 3; }
constexpr int maxStep() { return tiles(jumpHeight() + airJumpHeight()) - 1; }

}  // namespace HeroTuning
