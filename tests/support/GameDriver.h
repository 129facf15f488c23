// GameDriver: boots a fresh Director the way the headless runner does (fixed 1/60 s steps, the
// null render backend unless asked for the offscreen GL one, a temporary save directory) and lets
// a test inject touches and keys, step frames and find nodes. Destroying it tears everything down,
// so every test starts from a clean engine.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/event/KeyCode.h"
#include "support/TestFiles.h"

namespace engine {
class GLSurface;
class Node;
class Scene;
}  // namespace engine

namespace testsupport {

class GameDriver {
public:
    struct Options {
        engine::Size frame{568, 320};   // window pixels
        engine::Size design{568, 320};  // design resolution
        engine::ResolutionPolicy policy = engine::ResolutionPolicy::SHOW_ALL;
        bool offscreenGL = false;  // a real GLES2 context (SDL offscreen driver) instead of null
        bool noRender = false;     // as --no-render: frames skip the visit, textures are sizes only
        bool quietLog = true;      // keep engine lines off stderr (they are still captured)
        uint64_t seed = 1;
        std::string saveDir;     // the caller's, kept; empty: a fresh temporary one, removed
        bool tutorials = false;  // show the one-time tutorials (off: play starts at once)
        // Boot and step with the level arena on, as the program does, so the game's memory can be
        // snapshotted; the test's own objects stay outside it.
        bool levelArena = false;
    };

    GameDriver();
    explicit GameDriver(const Options& options);
    ~GameDriver();
    GameDriver(const GameDriver&) = delete;
    GameDriver& operator=(const GameDriver&) = delete;

    static constexpr float kFrame = 1.0f / 60;

    engine::Director* director() const { return engine::Director::getInstance(); }
    engine::GLView* view() const { return director()->getOpenGLView(); }
    engine::Scene* scene() const { return director()->getRunningScene(); }
    // Runs the scene (replacing the current one between frames if one is running).
    void run(engine::Scene* scene);
    // N frames of 1/60 s.
    void step(int frames = 1);
    // Steps until pred() holds, at most maxFrames; returns whether it held.
    bool stepUntil(const std::function<bool()>& pred, int maxFrames);

    // Input in design points; it is dispatched at the start of the next step.
    void touchDown(const engine::Vec2& p, int id = 0);
    void touchMove(const engine::Vec2& p, int id = 0);
    void touchUp(const engine::Vec2& p, int id = 0);
    // Down, one frame, up, one frame.
    void tap(const engine::Vec2& p, int id = 0);
    void keyDown(engine::KeyCode k);
    void keyUp(engine::KeyCode k);
    void pressKey(engine::KeyCode k);  // down, frame, up, frame

    // Depth-first search of the running scene (or of `root`).
    engine::Node* findByName(const std::string& name, engine::Node* root = nullptr) const;
    engine::Node* findByTag(int tag, engine::Node* root = nullptr) const;
    // The world (design) position of a node's centre: where to tap it.
    static engine::Vec2 centreOf(const engine::Node* node);

    const std::string& saveDir() const { return saveDir_; }
    // The offscreen surface (null with the null backend): read pixels of the last frame from it.
    engine::GLSurface* surface() const { return surface_.get(); }
    // Every engine log line since boot (or the last clearLog()).
    const std::vector<std::string>& logLines() const { return log_; }
    bool logContains(const std::string& text) const;
    void clearLog() { log_.clear(); }

private:
    void boot(const Options& options);
    bool levelArena_ = false;
    TempDir ownSave_;      // the save store when the caller gives none, removed with the driver
    std::string saveDir_;  // the store in use, with a trailing '/'
    std::unique_ptr<engine::GLSurface> surface_;
    std::vector<std::string> log_;
};

}  // namespace testsupport
