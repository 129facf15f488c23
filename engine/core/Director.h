// Director: owns the running scene and the per-frame services, and runs one frame per step():
//   deliver finished async texture loads -> dispatch queued input -> Scheduler (updates, timers)
//   -> ActionManager -> visit the running scene into render commands -> backend draws
//   -> drain the autorelease pool -> apply a pending scene replacement.
// Scene replacement is deferred to the end of the frame so a scene can replace itself safely.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/core/GLView.h"
#include "engine/scene/NodeServices.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class TextureCache;

class Director final : public NodeServices {
public:
    static Director* getInstance();
    // Tears the instance down (scenes, caches, services): tests boot a fresh one each time.
    static void destroyInstance();

    Scheduler* getScheduler() const override { return scheduler_; }
    ActionManager* getActionManager() const override { return actionManager_; }
    EventDispatcher* getEventDispatcher() const override { return eventDispatcher_; }
    Renderer* getRenderer() const { return renderer_; }
    TextureCache* getTextureCache() const override;

    void setOpenGLView(GLView* view);
    GLView* getOpenGLView() const { return view_; }

    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const override { return runningScene_; }

    // One frame of dt seconds (the platform loop measures dt; headless runs pass 1/60).
    void step(float dt);
    // Draws the running scene as it stands, without advancing anything (the runner's final
    // screenshot, a window that needs repainting).
    void drawScene();
    // Off for runs nobody looks at (--no-render, the level bot): step() then skips the visit and
    // the backend altogether. Nothing the game plays by is computed while drawing, so a run's
    // result is the same either way.
    void setDrawing(bool on) { drawing_ = on; }
    bool isDrawing() const { return drawing_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Seconds of game time since start (sum of dt), for code that wants a frame clock.
    double getTotalTime() const { return totalTime_; }

    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Stop/start the render loop (background/foreground). While stopped, step() does nothing.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void pause();  // freezes scheduler and actions but keeps drawing
    void resume();
    bool isPaused() const { return paused_; }
    // Ask the program to end after this frame.
    void end() { ended_ = true; }
    bool isEnded() const { return ended_; }

    // Design-area metrics (points), read from the view.
    Size getWinSize() const override;
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    void setContentScaleFactor(float f);
    float getContentScaleFactor() const override { return contentScaleFactor_; }
    void setProjection2D() {}  // the only projection we have: orthographic onto the design area

    // Runs fn right after the next scene replacement took effect (tests and tools that wait for a
    // scene; the runner's log line comes from here too).
    using SceneStartedHook = std::function<void(Scene*)>;
    void setSceneStartedHook(SceneStartedHook hook) { sceneStartedHook_ = std::move(hook); }
    // Runs fn at the start of every frame, right before the frame's queued input is dispatched
    // (a script queues its input of the frame here, as a device would have).
    void setFrameStartHook(std::function<void()> hook) { frameStartHook_ = std::move(hook); }
    // Runs fn after every frame, once the frame is wholly done (the practice rewind brings an
    // earlier frame back there). A plain function kept outside the level's memory, so that a
    // restored snapshot leaves it in place.
    static void setBetweenFramesHook(void (*hook)());
    // Scenes started so far (1 after runWithScene).
    uint64_t getScenesStarted() const { return scenesStarted_; }

private:
    Director();
    ~Director();
    void setNextScene();
    void startScene(Scene* scene);

    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
    Renderer* renderer_ = nullptr;
    GLView* view_ = nullptr;
    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    uint64_t totalFrames_ = 0;
    double totalTime_ = 0;
    double animationInterval_ = 1.0 / 60;
    float contentScaleFactor_ = 1;
    bool animating_ = true;
    bool paused_ = false;
    bool ended_ = false;
    bool drawing_ = true;
    TextureCache* textureCache_ = nullptr;
    SceneStartedHook sceneStartedHook_;
    std::function<void()> frameStartHook_;
    uint64_t scenesStarted_ = 0;
};

}  // namespace engine
