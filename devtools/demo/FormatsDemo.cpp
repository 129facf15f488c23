/*
 * Shows the tile-map and skeleton nodes at work in one of three layers: a level map panning under
 * an actor, a row of actors, or a single skeleton export fitted to the view. The application
 * object at the end picks the layer from its name and file arguments and runs it in a new scene.
 * Each layer loads its resources in init(), which fails when there is nothing to show, and after
 * that its update() drives the motion from elapsed time.
 */
#include "devtools/demo/FormatsDemo.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"

using namespace engine;

namespace {

// Plays the first of the named animations the skeleton has (or its first one), looping.
void playSomething(SkeletonAnimation* s, std::initializer_list<const char*> names) {
    // The order of the names is the order of preference: with {"walk", "run", "idle"} a skeleton
    // that has only "idle" plays that. A skeleton without animations is left as it is.
    for (const char* n : names)
        if (s->findAnimation(n)) {
            s->setAnimation(0, n, true);
            return;
        }
    if (!s->getSkeletonData()->animations.empty())
        s->setAnimation(0, s->getSkeletonData()->animations[0]->getName(), true);
}

// Scrolls the map under a running hero; the "hidden" cover is drawn above it.
class TileMapDemo : public Layer {
public:
    static TileMapDemo* create() { return createAutoreleased<TileMapDemo>(); }
    // Only the map is required; without the actor the demo still pans.
    bool init() override {
        if (!Layer::init()) return false;
        map_ = TMXTiledMap::create("maps/c1_level_1.tmx");
        if (!map_) return false;
        addChild(map_);
        if (TMXLayer* hidden = map_->getHiddenLayer()) {
            hidden->setVisible(true);
            // Depth 100 puts the cover above the actor, which is added at 50.
            map_->addChild(hidden, 100);
        }
        hero_ = SkeletonAnimation::createWithJsonFile("animations/zhujiao1/zhujiao1.json",
                                                      "animations/zhujiao1/zhujiao1.atlas", 1);
        if (hero_) {
            playSomething(hero_, {"walk", "run", "idle"});
            // The height is five tiles above the map's lower edge; the x of 200 lasts only until
            // the first update(), which sets its own.
            hero_->setPosition(200, 5 * map_->getTileSize().height);
            map_->addChild(hero_, 50);
        }
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        // A slow pan, back and forth over the first screens of the level.
        const float width = map_->getContentSize().width, view = Director::getInstance()->getVisibleSize().width;
        x_ += speed_ * dt;
        // Turns round at either end of the pan. A map 6400 wide in a view of 1136 could scroll
        // 5264, but the limit of 2400 holds, which is 20 seconds at 120 per second. For a map
        // narrower than the view the outer max keeps the limit at 0.
        if (x_ < 0 || x_ > std::max(0.0f, std::min(width - view, 2400.0f))) speed_ = -speed_;
        map_->setPositionX(-x_);
        if (hero_) {
            // The actor is a child of the map, which has just been moved by -x_; adding x_ back
            // keeps it at 35 percent of the view's width on screen.
            hero_->setPositionX(x_ + view * 0.35f);
            hero_->setScaleX(speed_ > 0 ? 1 : -1);
        }
    }

private:
    TMXTiledMap* map_ = nullptr;
    SkeletonAnimation* hero_ = nullptr;
    float x_ = 0, speed_ = 120;
};

// The heroes and a few enemies side by side, each playing an animation; tinted now and then.
class SkeletonDemo : public Layer {
public:
    static SkeletonDemo* create() { return createAutoreleased<SkeletonDemo>(); }
    bool init() override {
        if (!Layer::init()) return false;
        addChild(LayerColor::create(Color4B(40, 48, 64, 255)));
        const char* rigs[] = {"zhujiao1/zhujiao1",   "zhujiao2/zhujiao2",       "Soldiers_enemy/Soldiers_enemy",
                              "Orc_enemy/Orc_enemy", "Mouse_enemy/Mouse_enemy", "Spiders_boss/Spiders_boss"};
        const Size vis = Director::getInstance()->getVisibleSize();
        int i = 0, n = static_cast<int>(sizeof rigs / sizeof rigs[0]);
        for (const char* r : rigs) {
            std::string base = std::string("animations/") + r;
            SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
            // A rig that fails to load takes no slot: i stays, so the next one moves up, while n
            // still divides the width by the full list.
            if (!s) continue;
            playSomething(s, i % 2 ? std::initializer_list<const char*>{"walk", "idle"}
                                   : std::initializer_list<const char*>{"attack", "idle"});
            s->setDefaultMix(0.2f);
            // Actors stand in the middle of their slots, the first of six at 0.5 / 6 of the width,
            // and alternate between an upper and a lower row.
            s->setPosition(vis.width * (i + 0.5f) / n, vis.height * (i % 2 ? 0.2f : 0.55f));
            addChild(s);
            actors_.push_back(s);
            ++i;
        }
        scheduleUpdate();
        // An empty line-up has to fail here, since update() takes a remainder by actors_.size().
        return !actors_.empty();
    }
    void update(float dt) override {
        t_ += dt;
        // Every two seconds one actor switches animation (crossfading) and flashes red.
        if (t_ >= 2) {
            t_ = 0;
            // next_ goes up between the two uses: the first time round actor 0 gets animation 1,
            // then actor 1 gets animation 2, each wrapped to the length of its list.
            SkeletonAnimation* s = actors_[next_++ % actors_.size()];
            const auto& anims = s->getSkeletonData()->animations;
            if (!anims.empty()) s->setAnimation(0, anims[next_ % anims.size()]->getName(), true);
            s->setColor(Color3B(255, 80, 80));
        }
        for (SkeletonAnimation* s : actors_) {
            Color3B c = s->getColor();
            // Fades the red flash back to white by 6 per frame: from 80 that takes 30 frames.
            // Green and blue start equal and rise together, so testing green is enough.
            if (c.g < 255)
                s->setColor(Color3B(255, static_cast<uint8_t>(std::min(255, c.g + 6)),
                                    static_cast<uint8_t>(std::min(255, c.b + 6))));
        }
    }

private:
    std::vector<SkeletonAnimation*> actors_;
    float t_ = 0;
    size_t next_ = 0;
};

// One export, fitted into the view, playing its animations one after another.
class OneSkeletonDemo : public Layer {
public:
    // Written out because this init() takes arguments. A failed object is deleted here; a good one
    // is autoreleased, so the caller has to add it to a parent to keep it.
    static OneSkeletonDemo* create(const std::string& file, const std::string& atlas) {
        auto* d = new OneSkeletonDemo();
        if (d->init(file, atlas)) {
            d->autorelease();
            return d;
        }
        delete d;
        return nullptr;
    }
    bool init(const std::string& file, const std::string& atlasArg) {
        if (!Layer::init()) return false;
        addChild(LayerColor::create(Color4B(40, 48, 64, 255)));
        std::error_code ec;
        // A name that exists on disk becomes an absolute path; any other is passed on unchanged,
        // to be looked up as a resource.
        auto local = [&](const std::string& f) {
            return std::filesystem::exists(f, ec) ? std::filesystem::absolute(f, ec).string() : f;
        };
        const std::string json = local(file);
        const std::string atlas = atlasArg.empty() ? SkeletonAnimation::findAtlasFor(json) : local(atlasArg);
        if (atlas.empty()) {
            logError("demo", "%s: no atlas found beside it; name one after the file", file.c_str());
            return false;
        }
        skeleton_ = SkeletonAnimation::createWithJsonFile(json, atlas, 1);
        if (!skeleton_) return false;
        skeleton_->setDefaultMix(0.2f);
        addChild(skeleton_);
        const auto& anims = skeleton_->getSkeletonData()->animations;
        log("demo: %s with %s: %zu animations", file.c_str(), atlas.c_str(), anims.size());
        next();
        // Fit the setup pose's bounds (or the export's own size) into the view.
        skeleton_->update(0);
        Rect b = skeleton_->getSkeletonBounds();
        const auto& d = *skeleton_->getSkeletonData();
        // Bounds without an area cannot be fitted, so the size stored in the export stands in; if
        // that is empty too, the scale stays 1.
        if (b.size.width <= 0 || b.size.height <= 0) b = Rect(d.x, d.y, d.width, d.height);
        const Size vis = Director::getInstance()->getVisibleSize();
        float scale = 1;
        if (b.size.width > 0 && b.size.height > 0)
            scale = std::min(vis.width * 0.8f / b.size.width, vis.height * 0.8f / b.size.height);
        // The tighter direction decides: bounds of 400 x 800 in a view of 1136 x 640 allow 2.27
        // across but 0.64 upwards, so 0.64 is used.
        skeleton_->setScale(scale);
        // Centres the bounds rather than the skeleton's origin, whose offset from their middle
        // grows with the scale.
        skeleton_->setPosition(vis.width / 2 - (b.getMidX()) * scale, vis.height / 2 - (b.getMidY()) * scale);
        scheduleUpdate();
        return true;
    }
    void update(float dt) override {
        t_ += dt;
        if (t_ >= length_) next();
    }

private:
    void next() {
        const auto& anims = skeleton_->getSkeletonData()->animations;
        t_ = 0;
        if (anims.empty()) {
            // With nothing to play, the wait is made so long that update() does not come back here
            // in practice.
            length_ = 1e9f;
            return;
        }
        const auto& a = anims[index_++ % anims.size()];
        skeleton_->setAnimation(0, a->getName(), true);
        // Short animations loop for at least two seconds: one of 0.5 s is seen four times before
        // the next begins.
        length_ = std::max(2.0f, a->getDuration());
    }
    SkeletonAnimation* skeleton_ = nullptr;
    size_t index_ = 0;
    float t_ = 0, length_ = 2;
};

}  // namespace

bool FormatsDemo::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->getOpenGLView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    d->setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    // "tilemap" is tested first and wins even when a file is given. The casts are needed because
    // the branches have different pointer types.
    Layer* layer = which_ == "tilemap" ? static_cast<Layer*>(TileMapDemo::create())
                   : !file_.empty()    ? static_cast<Layer*>(OneSkeletonDemo::create(file_, atlas_))
                                       : static_cast<Layer*>(SkeletonDemo::create());
    if (!layer) {
        logError("demo", "the %s demo could not load its resources", which_.c_str());
        return false;
    }
    scene->addChild(layer);
    d->runWithScene(scene);
    return true;
}
