#include "game/level/PracticeRewind.h"

#include "engine/core/Director.h"
#include "engine/memory/KeptGlobals.h"
#include "engine/memory/MemorySnapshot.h"
#include "game/data/GameSettings.h"
#include "game/data/KeyBindings.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/ui/HudLayer.h"

namespace {

// Outside the level's memory, all of it: a restore must not roll back the ring it came from.
struct Ring {
    engine::MemorySnapshot shots[PracticeRewind::kSnapshots];  // buffers from malloc
    long frames[PracticeRewind::kSnapshots]{};
    int count = 0, newest = -1;
    long lastCaptured = -1;
    bool armed = false;
    bool keyHeld = false;
    int touch = -1;  // the finger on the HUD's button
    bool rewinding = false;
    int heldFrames = 0;

    // Nothing stored, nothing held: how a level starts and ends.
    void forget() {
        count = 0;
        newest = -1;
        lastCaptured = -1;
        rewinding = false;
        heldFrames = 0;
        keyHeld = false;
        touch = -1;
    }
};
IRONLEAP_KEPT Ring gRing;

bool isHeld() { return gRing.keyHeld || gRing.touch >= 0; }

}  // namespace

void PracticeRewind::levelStarted(GameLayer*) {
    Ring& r = gRing;
    r.forget();
    r.armed = offered();
    engine::Director::setBetweenFramesHook(&PracticeRewind::betweenFrames);
    engine::GLView::setArrivalHook(&PracticeRewind::inputArrived);
}

void PracticeRewind::levelDestroyed(GameLayer*) {
    Ring& r = gRing;
    r.forget();
    r.armed = false;
    for (engine::MemorySnapshot& s : r.shots) s = engine::MemorySnapshot();  // the memory goes back
}

// Not under --watch either: a level rebuilt in place from its map goes through the map reader's
// scratch buffers, which outlive the level's snapshots.
bool PracticeRewind::offered() {
    return GameSettings::current().practiceRewind && LevelSession::assistsOn() && !LevelSession::options().watch &&
           engine::MemorySnapshot::available();
}

bool PracticeRewind::armed() { return gRing.armed; }
bool PracticeRewind::held() { return gRing.armed && isHeld(); }
int PracticeRewind::stored() { return gRing.count; }
long PracticeRewind::newestFrame() { return gRing.count > 0 ? gRing.frames[gRing.newest] : -1; }
int PracticeRewind::buttonTouch() { return gRing.touch; }

bool PracticeRewind::isRewindKey(engine::KeyCode key) {
    if (key != engine::KeyCode::KEY_R && key != engine::KeyCode::KEY_GAMEPAD_L1) return false;
    // A player who bound the key to a control gets the control.
    return KeyBindings::controlFor(key, GameSettings::current()) < 0;
}

// Input is seen as it arrives, between frames, and not as the level dispatches it: a key let go
// while the level was being brought back would otherwise be lost with the frame it came in.
void PracticeRewind::inputArrived(const engine::GLView::QueuedInput& in) {
    Ring& r = gRing;
    if (!r.armed) return;
    using Phase = engine::GLView::TouchPhase;
    if (in.isKey) {
        if (isRewindKey(in.key)) r.keyHeld = in.pressed;
        return;
    }
    if (in.phase == Phase::BEGAN && r.touch < 0) {
        const engine::Rect button = gameLayer && gameLayer->hud ? gameLayer->hud->rewindButtonRect() : engine::Rect();
        if (button.size.width > 0 && button.containsPoint(in.point)) r.touch = in.id;
    } else if ((in.phase == Phase::ENDED || in.phase == Phase::CANCELLED) && in.id == r.touch) r.touch = -1;
}

void PracticeRewind::betweenFrames() {
    Ring& r = gRing;
    if (!r.armed) return;
    GameLayer* layer = gameLayer;
    // Not over a dialog, nor once the level has ended (its result is in the save by then).
    if (!layer || layer->isOver || layer->isPause) return;
    if (isHeld()) {
        if (r.count > 0 && r.heldFrames++ % kFramesPerStep == 0) {
            r.shots[r.newest].restore();
            r.rewinding = true;
            // The oldest stays: holding on keeps the level there.
            if (r.count > 1) {
                r.newest = (r.newest + kSnapshots - 1) % kSnapshots;
                --r.count;
            }
        }
        return;
    }
    if (r.rewinding) {
        // Let go: play on from here with the controls up, whatever the brought-back HUD held, so
        // that what the player presses from now on is what counts.
        r.rewinding = false;
        r.heldFrames = 0;
        if (gameLayer && gameLayer->hud) gameLayer->hud->letGoOfEverything();
        if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) view->queueCancelAllTouches();
        r.lastCaptured = gameLayer ? gameLayer->framesInLevel : -1;
        return;
    }
    const long frame = layer->framesInLevel;
    if (frame % kEveryFrames != 0 || frame == r.lastCaptured) return;
    const int next = (r.newest + 1) % kSnapshots;
    if (!r.shots[next].capture()) return;
    r.newest = next;
    r.frames[next] = frame;
    if (r.count < kSnapshots) ++r.count;
    r.lastCaptured = frame;
}
