// The practice rewind, an assist: while the player holds the rewind key (R, unless it is bound to
// a control; L1 on a pad) or the HUD's rewind button, the level goes back through the last five
// seconds, and when it is let go play goes on from there. The level is snapshotted every ten
// frames into a ring (engine::MemorySnapshot), and a held rewind brings back one snapshot after
// the other, newest first, between frames. Never in a scripted, replayed, recorded or bot run
// (LevelSession::assistsOn), nor under --watch, and only where the game runs in the level arena.
//
// What it keeps (the ring, whether the rewind is held, the finger on the button) lives outside the
// level's memory, so a restored snapshot does not roll it back.
#pragma once
#include "engine/base/Types.h"
#include "engine/core/GLView.h"

class GameLayer;

class PracticeRewind {
public:
    static constexpr int kEveryFrames = 10;
    static constexpr int kSnapshots = 30;  // five seconds of play
    // A held rewind steps back one snapshot every this many frames (five times the speed of play).
    static constexpr int kFramesPerStep = 2;

    // The level scene's hooks: a started level arms the rewind when the assist is on for it; both
    // forget the ring.
    static void levelStarted(GameLayer* layer);
    static void levelDestroyed(GameLayer* layer);

    // Whether a level starting now would be rewound: the assist on, for a play of the player's
    // own, in a build with snapshots (the HUD makes its button then).
    static bool offered();
    // Whether the level playing now can be rewound.
    static bool armed();
    static bool held();
    // Snapshots in the ring, and the level frame of the newest (-1: none).
    static int stored();
    static long newestFrame();

    // The finger on the HUD's rewind button (-1: none).
    static int buttonTouch();

    static bool isRewindKey(engine::KeyCode key);

private:
    static void betweenFrames();
    static void inputArrived(const engine::GLView::QueuedInput& input);
};
