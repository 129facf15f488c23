/*
 * Shows a spinner while a chapter's textures load in the background, then hands over to the level.
 * Creation runs init and so initLoading, which picks the image list by the shared BigLevel and
 * starts one load per image. The loads report to imageAsyncCallback, where two counters tell which
 * call is the last. That call sets the design resolution before it builds the level scene, so the
 * level is created against its final size.
 */
#include "game/app/LoadingLayer.h"

#include <cmath>

#include "engine/action/Animate.h"
#include "engine/action/RepeatForever.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneRoutes.h"
#include "game/data/FrameAnimation.h"
#include "game/level/LevelSession.h"

engine::Scene* LoadingLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (LoadingLayer* layer = create()) scene->addChild(layer);
    return scene;
}

LoadingLayer* LoadingLayer::create() { return engine::createAutoreleased<LoadingLayer>(); }

bool LoadingLayer::init() {
    if (!Layer::init()) return false;
    initLoading();
    return true;
}

// Built once and returned by reference, so a caller may keep the result. Each list is complete in
// itself: chapter 2 names chapter 1's three images again and adds three, which makes its total
// six.
const std::vector<std::string>& LoadingLayer::chapterImages(int chapter) {
    static const std::vector<std::string> chapter1 = {"projectiles/projectiles.pvr.ccz",
                                                      "backgrounds/level1_res.pvr.ccz", "maps/sence.png"};
    static const std::vector<std::string> chapter2 = {"projectiles/projectiles.pvr.ccz",
                                                      "backgrounds/level1_res.pvr.ccz",
                                                      "backgrounds/level2_res.pvr.ccz",
                                                      "backgrounds/level2_res2.pvr.ccz",
                                                      "maps/sence.png",
                                                      "maps/sence_2.png"};
    static const std::vector<std::string> chapter3 = {"projectiles/projectiles.pvr.ccz",
                                                      "backgrounds/level3_res.pvr.ccz",
                                                      "backgrounds/level3_res2.pvr.ccz", "maps/sence_3.png"};
    if (chapter == 2) return chapter2;
    if (chapter == 3) return chapter3;
    return chapter1;
}

void LoadingLayer::initLoading() {
    loadedNum_ = 0;
    totalLoadNum_ = 0;

    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A missing frame costs only the spinner; the loads below start regardless.
    if (engine::Sprite* spinner = engine::Sprite::createWithSpriteFrameName("loading1.png")) {
        spinner->setPosition(visible.width * 0.5f, visible.height * 0.5f);
        addChild(spinner);
        spinner->runAction(
            engine::RepeatForever::create(FrameAnimation::getAnimation(2, "loading%d.png", 0.1f, 1, false, true)));
    }

    const std::vector<std::string>& images = chapterImages(BigLevel);
    // Counted before any load starts, so a completion can never see a partial total.
    totalLoadNum_ = static_cast<int>(images.size());
    for (const std::string& path : images) loadImage(path);
    engine::log("totalLoadNum %d", totalLoadNum_);
    MyAudioManager::getInstance()->fadeOutMusic();
    MyAudioManager::getInstance()->loadGameSounds();
}

void LoadingLayer::loadImage(const std::string& path) {
    // The completion holds the layer, so a late completion never lands on a freed one.
    engine::RefPtr<LoadingLayer> self(this);
    auto* director = engine::Director::getInstance();
    if (engine::TextureCache* cache = director->getTextureCache()) {
        cache->addImageAsync(path, [self](engine::Texture2D* texture) { self->imageAsyncCallback(texture); });
        return;
    }
    // Without a texture cache nothing can load; report the load as done (empty) on the next frame,
    // as a failed load would be, so the level still starts.
    engine::logError("loading", "no texture cache: \"%s\" not loaded", path.c_str());
    director->getScheduler()->performFunctionInMainThread([self] { self->imageAsyncCallback(nullptr); });
}

// Uses the same scale as the level but stays out of the log. Only this method rounds: for 1366 ×
// 768, r is 0.9 and 1229.4 × 691.2 becomes 1229 × 691, while imageAsyncCallback passes the
// unrounded products on.
engine::Size LoadingLayer::levelView(const engine::Size& frame) {
    const float r = levelScale(frame, false);
    return engine::Size(std::round(r * frame.width), std::round(r * frame.height));
}

// Picks r in tenths to bring the height near 640. From 720 up it rounds up: 1920 × 1080 gives c =
// 59, then 0.6, so 1152 × 648. Below 640 it rounds down: 800 × 480 gives c = 13, then 1.3, so 1040
// × 624. Heights between keep 1. The height is a divisor and must be above zero.
float LoadingLayer::levelScale(const engine::Size& frame, bool logged) {
    float h = frame.height;
    float r = 1;
    if (h >= 720) {
        int c = static_cast<int>(640 / h * 100);
        r = std::ceil(c / 10.0f) / 10;
        if (logged) engine::log("r1 %f %d", r, c);
    } else if (h < 640) {
        int c = static_cast<int>(640 / h * 10);
        r = c / 10.0f;
        if (logged) engine::log("r2 %f %d", r, c);
    }
    // A scaled width of 1024 or less falls back to the plain frame: 1024 × 768 first gets 0.9, but
    // 921.6 is too narrow, so r returns to 1. The logged value is the one before this step.
    if (r * frame.width <= 1024) r = 1;
    return r;
}

void LoadingLayer::imageAsyncCallback(engine::Texture2D*) {
    // The texture is not looked at, so a null one counts like a loaded one.
    ++loadedNum_;
    if (loadedNum_ != totalLoadNum_) return;  // exactly once, at the last completion

    auto* director = engine::Director::getInstance();
    engine::GLView* view = director->getOpenGLView();
    // A script made in another view is played in its own (the window was sized to it), so that
    // what wakes when is what it was made with.
    const LevelSession::Options& o = LevelSession::options();
    if (o.viewWidth > 0) {
        view->setDesignResolutionSize(static_cast<float>(o.viewWidth), static_cast<float>(o.viewHeight),
                                      engine::ResolutionPolicy::FIXED_HEIGHT);
    } else {
        const engine::Size frame = view->getFrameSize();
        const float r = levelScale(frame);
        view->setDesignResolutionSize(r * frame.width, r * frame.height, engine::ResolutionPolicy::FIXED_HEIGHT);
    }
    director->replaceScene(createLevelScene());
}
