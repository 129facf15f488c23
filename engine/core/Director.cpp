#include "engine/core/Director.h"

#include "engine/base/Log.h"
#include "engine/core/GLView.h"
#include "engine/memory/KeptGlobals.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/UserDefault.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
Director* gDirector = nullptr;
// The scene graph reaches the Director as its NodeServices, made on first use as here.
const bool kNodeServicesMaker =
    (NodeServices::setMaker([]() -> NodeServices* { return Director::getInstance(); }), true);
}  // namespace

Director* Director::getInstance() {
    if (!gDirector) gDirector = new Director();
    return gDirector;
}

void Director::destroyInstance() {
    delete gDirector;
    gDirector = nullptr;
}

Director::Director() {
    // Set before building the services: their constructors may ask for the Director.
    gDirector = this;
    scheduler_ = new Scheduler();
    actionManager_ = new ActionManager();
    eventDispatcher_ = new EventDispatcher();
    renderer_ = new Renderer();  // null backend until the platform hands it a GL one
    textureCache_ = new TextureCache();
    // What the renderers and textures read of the Director, handed in so render/ includes nothing
    // of core/: the view's viewport, the context-recreated event and the content scale.
    Renderer::setViewportSource([](Size& designSize, Rect& viewportPixels, Rect& visibleRect) {
        const GLView* view = gDirector ? gDirector->getOpenGLView() : nullptr;
        if (!view) return false;
        designSize = view->getDesignResolutionSize();
        viewportPixels = view->getViewPortRect();
        visibleRect = Rect(view->getVisibleOrigin(), view->getVisibleSize());
        return true;
    });
    Renderer::setRecreatedListener([] {
        if (gDirector && gDirector->eventDispatcher_)
            gDirector->eventDispatcher_->dispatchCustomEvent(Renderer::EVENT_RENDERER_RECREATED);
    });
    Texture2D::setContentScaleFactor(contentScaleFactor_);
}

void Director::setContentScaleFactor(float f) {
    contentScaleFactor_ = f;
    Texture2D::setContentScaleFactor(f);
}

Director::~Director() {
    // Scenes first, while every service still works, then whatever the pool still holds.
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    if (nextScene_) {
        nextScene_->release();
        nextScene_ = nullptr;
    }
    AutoreleasePool::getInstance().clear();
    scheduler_->unscheduleAll();
    actionManager_->removeAllActions();
    eventDispatcher_->removeAllEventListeners();
    AutoreleasePool::getInstance().clear();
    textureCache_->release();
    textureCache_ = nullptr;
    delete renderer_;
    renderer_ = nullptr;
    if (view_) view_->release();
    // Nodes still alive elsewhere hold their own references to the services.
    eventDispatcher_->release();
    actionManager_->release();
    scheduler_->release();
    Renderer::setViewportSource(nullptr);
    Renderer::setRecreatedListener(nullptr);
    Texture2D::setContentScaleFactor(1);
}

TextureCache* Director::getTextureCache() const { return textureCache_; }

void Director::setOpenGLView(GLView* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_ || nextScene_) {
        replaceScene(scene);
        return;
    }
    scene->retain();
    startScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (!runningScene_) {
        runWithScene(scene);
        return;
    }
    // The last request of a frame wins.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

// Takes over the caller's reference to `scene`.
void Director::startScene(Scene* scene) {
    runningScene_ = scene;
    scene->onEnter();
    scene->onEnterTransitionDidFinish();
    ++scenesStarted_;
    log("scene %s", scene->getSceneName().c_str());
    // What the scene starts with in texture memory (its set-up has loaded its sheets by now), so a
    // run's log shows each scene's budget.
    if (textureCache_) {
        TextureCache::Usage u = textureCache_->getUsage();
        log("textures %zu resident: %zu bytes (%zu as RGBA8888)", u.textures, u.bytes, u.rgba8888Bytes);
    }
    if (sceneStartedHook_) sceneStartedHook_(scene);
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    nextScene_ = nullptr;
    if (Scene* old = runningScene_) {
        runningScene_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    startScene(next);
}

namespace {
IRONLEAP_KEPT void (*gBetweenFrames)() = nullptr;
}  // namespace

void Director::setBetweenFramesHook(void (*hook)()) { gBetweenFrames = hook; }

void Director::step(float dt) {
    if (!animating_) return;
    textureCache_->processAsyncCompletions();
    if (frameStartHook_) frameStartHook_();
    if (view_) view_->dispatchQueuedInput(eventDispatcher_);
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
    }
    if (drawing_) drawScene();
    UserDefault::retryPendingWrites();  // saves a locked or full store could not take yet
    AutoreleasePool::getInstance().clear();
    if (nextScene_) setNextScene();
    ++totalFrames_;
    totalTime_ += dt;
    if (gBetweenFrames) gBetweenFrames();  // last: it may bring back every byte of the frame
}

// Drawing never changes the game: a visit only reads the tree and fills the command queue.
void Director::drawScene() {
    if (runningScene_) runningScene_->visit(renderer_, AffineTransform::IDENTITY, 0);
    renderer_->render();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }

Size Director::getWinSize() const { return view_ ? view_->getDesignResolutionSize() : Size(); }
Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(); }
Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

}  // namespace engine
