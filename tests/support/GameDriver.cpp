/*
 * Boots the engine for a test, queues touches and keys for it, advances it in fixed steps and
 * searches its node tree. Both constructors go through boot(), which sets up process-wide engine
 * state after shutting down whatever ran before, so one driver at a time owns the engine. Calls
 * that run or feed the game open a LevelArenaScope with the flag kept from boot, so game
 * allocations land in the arena when that option is on. Queued input has no effect until a later
 * step() dispatches it.
 */
#include "support/GameDriver.h"

#include <cstdlib>
#include <filesystem>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/memory/LevelArena.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/render/TextureCache.h"
#include "engine/render/gles2/GLSurface.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/audio/MyAudioManager.h"
#include "game/data/GameSettings.h"
#include "game/ui/GuideLayer.h"

namespace testsupport {

using namespace engine;

GameDriver::GameDriver() { boot(Options()); }
GameDriver::GameDriver(const Options& options) { boot(options); }

void GameDriver::boot(const Options& o) {
    levelArena_ = o.levelArena;
    LevelArenaScope arena(levelArena_);
    GuideLayer::setEnabled(o.tutorials);
    // The caller's directory is kept; without one the driver's own temporary one is used.
    if (!o.saveDir.empty()) saveDir_ = o.saveDir.back() == '/' ? o.saveDir : o.saveDir + "/";
    else saveDir_ = ownSave_.path();

    setLogToStderr(!o.quietLog);
    // The sink keeps a pointer to this driver, so it has to be cleared before log_ is destroyed;
    // the destructor does that.
    setLogSink([this](const std::string& line) {
        LevelArenaScope outside(false);  // the driver's own record: a restored level leaves it alone
        log_.push_back(line);
    });

    // The same set-up as a headless run of the program, with a silent audio engine on top.
    EngineRuntime::shutdown();
    RunOptions run;
    run.headless = true;
    run.seed = o.seed;
    run.saveDir = saveDir_;
    EngineRuntime::prepare(run);
    // The player's settings are the game's own until a test changes them (they outlive a run).
    GameSettings::current() = GameSettings();
    // These are set one by one so that values left by an earlier test in the same process do not
    // carry over.
    GameSettings::assistedPlay() = false;
    MyAudioManager::getInstance()->setEffectsVolume(100);
    SimpleAudioEngine::useSilentBackend(true);

    const int w = static_cast<int>(o.frame.width), h = static_cast<int>(o.frame.height);
    if (o.offscreenGL) {
        GLSurface::Options so;
        so.width = w;
        so.height = h;
        so.offscreen = true;
        so.resizable = false;
        so.vsync = false;
        surface_ = GLSurface::create(so);
    }
    // The view is attached first because the lines below reach it through view(). The GL backend
    // replaces the null one only when a surface was created.
    PlatformLoop::attachView(w, h);
    if (surface_) PlatformLoop::useGLBackend(surface_.get());
    view()->setDesignResolutionSize(o.design.width, o.design.height, o.policy);
    director()->getTextureCache()->setDeterministic(true);
    if (o.noRender) {
        director()->setDrawing(false);
        director()->getTextureCache()->setSizesOnly(true);
    }
}

// Teardown runs in the same arena mode as the boot. The log sink goes last but one, so lines
// logged during the shutdown still find log_ alive. A temporary save directory is a member and is
// removed only after this body, once the engine is down.
GameDriver::~GameDriver() {
    LevelArenaScope arena(levelArena_);
    GuideLayer::setEnabled(true);
    EngineRuntime::shutdown();  // before the surface: the GL backend needs its context
    surface_.reset();
    SimpleAudioEngine::useSilentBackend(false);
    setLogSink(nullptr);
    setLogToStderr(true);
}

void GameDriver::run(Scene* scene) {
    LevelArenaScope arena(levelArena_);
    director()->runWithScene(scene);
}

void GameDriver::step(int frames) {
    LevelArenaScope arena(levelArena_);
    for (int i = 0; i < frames; ++i) director()->step(kFrame);
}

// The predicate is tested before each frame and once more after the last: maxFrames 600 means at
// most 600 steps and 601 tests, and 0 means one test with no step. It runs outside the arena
// scope, which step() opens for itself.
bool GameDriver::stepUntil(const std::function<bool()>& pred, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (pred()) return true;
        step();
    }
    return pred();
}

// Queued input is the game's until it is dispatched: made in the arena when the game is.
void GameDriver::touchDown(const Vec2& p, int id) {
    LevelArenaScope arena(levelArena_);
    view()->queueTouch(GLView::TouchPhase::BEGAN, id, p);
}
void GameDriver::touchMove(const Vec2& p, int id) {
    LevelArenaScope arena(levelArena_);
    view()->queueTouch(GLView::TouchPhase::MOVED, id, p);
}
void GameDriver::touchUp(const Vec2& p, int id) {
    LevelArenaScope arena(levelArena_);
    view()->queueTouch(GLView::TouchPhase::ENDED, id, p);
}
// The frame between down and up makes the game see the touch held for one step instead of both
// events in the same dispatch.
void GameDriver::tap(const Vec2& p, int id) {
    touchDown(p, id);
    step();
    touchUp(p, id);
    step();
}
void GameDriver::keyDown(KeyCode k) {
    LevelArenaScope arena(levelArena_);
    view()->queueKey(k, true);
}
void GameDriver::keyUp(KeyCode k) {
    LevelArenaScope arena(levelArena_);
    view()->queueKey(k, false);
}
void GameDriver::pressKey(KeyCode k) {
    keyDown(k);
    step();
    keyUp(k);
    step();
}

namespace {
// Parents are tested before their children, so of several matches the first in child order wins. A
// null start, as when no scene is running, gives null.
Node* findNode(Node* n, const std::function<bool(Node*)>& match) {
    if (!n) return nullptr;
    if (match(n)) return n;
    for (Node* c : n->getChildren())
        if (Node* hit = findNode(c, match)) return hit;
    return nullptr;
}
}  // namespace

Node* GameDriver::findByName(const std::string& name, Node* root) const {
    return findNode(root ? root : scene(), [&](Node* n) { return n->getName() == name; });
}

Node* GameDriver::findByTag(int tag, Node* root) const {
    return findNode(root ? root : scene(), [&](Node* n) { return n->getTag() == tag; });
}

// A node of 40 x 20 gives the local point (20, 10), which is then carried through the node's own
// and its parents' transforms.
Vec2 GameDriver::centreOf(const Node* node) {
    const Size& s = node->getContentSize();
    return node->convertToWorldSpace(Vec2(s.width / 2, s.height / 2));
}

bool GameDriver::logContains(const std::string& text) const {
    for (const auto& l : log_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

}  // namespace testsupport
