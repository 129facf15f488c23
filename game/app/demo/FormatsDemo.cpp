/*
 * Runs one of two small scenes that exercise the tile map and skeleton loaders. Launching sets the
 * design resolution, creates the layer that which_ selects and runs it in a new scene. Each layer
 * loads its resources in init and moves them in update; an init that fails is meant to surface as
 * a null layer, which ends the launch with an error.
 */
#include "game/app/demo/FormatsDemo.h"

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
    // The order of the names is the order of preference: a rig without "walk" but with "run" plays
    // "run".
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
    bool init() override {
        if (!Layer::init()) return false;
        map_ = TMXTiledMap::create("maps/c1_level_1.tmx");
        if (!map_) return false;
        addChild(map_);
        if (TMXLayer* hidden = map_->getHiddenLayer()) {
            hidden->setVisible(true);
            // Order 100 puts the cover above the hero, who is added to the same map at 50.
            map_->addChild(hidden, 100);
        }
        // The hero is optional: without him the map still pans, which is why update checks the
        // pointer too.
        hero_ = SkeletonAnimation::createWithJsonFile("animations/zhujiao1/zhujiao1.json", "animations/zhujiao1/zhujiao1.atlas", 1);
        if (hero_) {
            playSomething(hero_, {"walk", "run", "idle"});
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
        // The pan ends where the map's right edge meets the view's, but at 2400 at most: a map
        // 3000 wide in a view of 1136 turns at 1864. A map narrower than the view gives a limit of
        // 0.
        if (x_ < 0 || x_ > std::max(0.0f, std::min(width - view, 2400.0f))) speed_ = -speed_;
        map_->setPositionX(-x_);
        if (hero_) {
            // The hero is a child of the map, so adding x_ cancels the map's shift and holds him
            // at 35% of the view's width. With a view of 1136 and x_ at 100, he stands at 497.6 on
            // the map and 397.6 on screen.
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
        const char* rigs[] = {"zhujiao1/zhujiao1", "zhujiao2/zhujiao2", "Soldiers_enemy/Soldiers_enemy",
                              "Orc_enemy/Orc_enemy", "Mouse_enemy/Mouse_enemy", "Spiders_boss/Spiders_boss"};
        const Size vis = Director::getInstance()->getVisibleSize();
        int i = 0, n = static_cast<int>(sizeof rigs / sizeof rigs[0]);
        for (const char* r : rigs) {
            std::string base = std::string("animations/") + r;
            SkeletonAnimation* s = SkeletonAnimation::createWithJsonFile(base + ".json", base + ".atlas", 1);
            // A rig that fails to load is skipped without raising i, so the others close up from
            // the left and the free slots end up on the right.
            if (!s) continue;
            playSomething(s, i % 2 ? std::initializer_list<const char*>{"walk", "idle"} : std::initializer_list<const char*>{"attack", "idle"});
            s->setDefaultMix(0.2f);
            s->setPosition(vis.width * (i + 0.5f) / n, vis.height * (i % 2 ? 0.2f : 0.55f));
            addChild(s);
            actors_.push_back(s);
            ++i;
        }
        scheduleUpdate();
        // Fails when no rig loaded; update relies on this, since it takes a remainder by the
        // number of actors.
        return !actors_.empty();
    }
    void update(float dt) override {
        t_ += dt;
        // Every two seconds one actor switches animation (crossfading) and flashes red.
        if (t_ >= 2) {
            t_ = 0;
            // next_ is raised here, so the animation index below is one ahead of the actor's: at
            // the first switch actor 0 gets animation 1, or 0 if it has just one.
            SkeletonAnimation* s = actors_[next_++ % actors_.size()];
            const auto& anims = s->getSkeletonData()->animations;
            if (!anims.empty()) s->setAnimation(0, anims[next_ % anims.size()]->getName(), true);
            s->setColor(Color3B(255, 80, 80));
        }
        for (SkeletonAnimation* s : actors_) {
            Color3B c = s->getColor();
            // Fades the red back to white by 6 per update, so 80 takes 30 updates, about half a
            // second at 60 per second. Green and blue start equal and rise together, so testing
            // green covers both. The sum is capped as an int, before the cast could wrap it.
            if (c.g < 255) s->setColor(Color3B(255, static_cast<uint8_t>(std::min(255, c.g + 6)), static_cast<uint8_t>(std::min(255, c.b + 6))));
        }
    }

private:
    std::vector<SkeletonAnimation*> actors_;
    float t_ = 0;
    size_t next_ = 0;
};

}  // namespace

bool FormatsDemo::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    // Set before the layers are created, because SkeletonDemo places its actors by the visible
    // size in init.
    d->getOpenGLView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    d->setAnimationInterval(1.0 / 60);
    Scene* scene = Scene::create();
    // Any name other than "tilemap" gets the skeleton demo.
    Layer* layer = which_ == "tilemap" ? static_cast<Layer*>(TileMapDemo::create()) : static_cast<Layer*>(SkeletonDemo::create());
    if (!layer) {
        logError("demo", "the %s demo could not load its resources", which_.c_str());
        return false;
    }
    scene->addChild(layer);
    d->runWithScene(scene);
    return true;
}
