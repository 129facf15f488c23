/*
 * Builds a small playable scene whose pictures, apart from the title's font, are computed pixel by
 * pixel when it starts. init() paints the textures, places ground, hero, coin and title, and
 * connects touch and keyboard. Touches move the hero at once, while the arrow keys only set
 * heroVelocity_, which update() turns into movement on each frame.
 */
#include "devtools/demo/DemoLayer.h"

#include <cmath>
#include <vector>

#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/core/Director.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

// A w x h texture whose pixels come from shade(x, y) (straight-alpha RGBA).
Texture2D* paint(int w, int h, const std::function<Color4B(float u, float v)>& shade) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Samples at pixel centres, so u and v stay strictly between 0 and 1: with w = 32 the
            // first column has u = 0.5 / 32, about 0.016.
            Color4B c = shade((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    return Texture2D::createWithData(px.data(), w, h, false);
}

Texture2D* discTexture(Color3B inner, Color3B outer) {
    return paint(64, 64, [=](float u, float v) {
        // The distance from the centre is doubled so that 1 falls on the rim; a corner comes to
        // about 1.41 and stays transparent.
        float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
        if (d > 1) return Color4B(0, 0, 0, 0);
        // The subtraction is done in int, so a fade to a darker value works too: from 255 to 200
        // at d = 0.5 gives 227.
        auto mix = [&](uint8_t a, uint8_t b) { return static_cast<uint8_t>(a + (b - a) * d); };
        return Color4B(mix(inner.r, outer.r), mix(inner.g, outer.g), mix(inner.b, outer.b), 255);
    });
}

}  // namespace

Scene* DemoLayer::createScene() {
    Scene* scene = Scene::create();
    scene->addChild(DemoLayer::create());
    return scene;
}

DemoLayer* DemoLayer::create() { return createAutoreleased<DemoLayer>(); }

bool DemoLayer::init() {
    Layer::init();
    Director* d = Director::getInstance();
    const Size vs = d->getVisibleSize();
    const Vec2 vo = d->getVisibleOrigin();

    addChild(LayerColor::create(Color4B(28, 34, 58, 255)), -10);
    // Ground: a wide strip of a two-tone brick texture.
    Texture2D* brick = paint(32, 32, [](float u, float v) {
        // Each 32 pixel tile holds two courses: the upright joint is in the middle of the first
        // half of the rows and at the left edge of the second half, which staggers the bricks.
        bool mortar = v < 0.08f || (v < 0.5f ? std::fabs(u - 0.5f) < 0.04f : u < 0.04f);
        return mortar ? Color4B(60, 40, 30, 255) : Color4B(150, 90, 60, 255);
    });
    // The step of 64 is the 32 pixel texture at scale 2. A view 1136 wide takes 18 tiles, the last
    // one reaching 16 past the edge.
    for (float x = 0; x < vs.width; x += 64) {
        Sprite* tile = Sprite::createWithTexture(brick);
        tile->setScale(2);
        tile->setAnchorPoint(Vec2(0, 0));
        tile->setPosition(vo.x + x, vo.y);
        addChild(tile, 0);
    }

    hero_ = Sprite::createWithTexture(paint(48, 64, [](float u, float v) {
        bool eye = v > 0.2f && v < 0.3f && std::fabs(u - 0.65f) < 0.08f;
        return eye ? Color4B(20, 20, 20, 255) : Color4B(230, 200, 80, 255);
    }));
    hero_->setName("hero");
    // 64 is the height of the ground strip and 32 half the hero's own height, so its feet rest on
    // the bricks.
    hero_->setPosition(vo.x + vs.width * 0.3f, vo.y + 64 + 32);
    addChild(hero_, 5);

    spinner_ = Sprite::createWithTexture(discTexture(Color3B(255, 240, 120), Color3B(200, 120, 20)));
    spinner_->setName("coin");
    // Squeezed to an ellipse, because a round disc with this shading would look the same at every
    // angle and its turning would not show.
    spinner_->setScaleX(0.6f);
    spinner_->setPosition(vo.x + vs.width * 0.7f, vo.y + vs.height * 0.55f);
    addChild(spinner_, 4);
    spinner_->runAction(RepeatForever::create(RotateBy::create(1.5f, 180)));

    // The font comes from the baked resource tree; without it the demo simply has no title.
    if (Label* title = Label::createWithTTF("Ironleap", "fonts/pro-b.ttf", 72)) {
        title->setName("title");
        title->setTextColor(Color4B(255, 230, 150, 255));
        title->enableOutline(Color4B(60, 30, 10, 255), 3);
        title->setPosition(vo.x + vs.width / 2, vo.y + vs.height * 0.8f);
        addChild(title, 6);
    }

    // The finger (or mouse) carries the hero.
    auto* touch = EventListenerTouchOneByOne::create();
    touch->setSwallowTouches(true);
    touch->onTouchBegan = [this](Touch* t, Event*) {
        // The hero is a child of this layer, so the touch has to be turned into the layer's own
        // coordinates first.
        hero_->setPosition(convertToNodeSpace(t->getLocation()));
        return true;
    };
    touch->onTouchMoved = [this](Touch* t, Event*) { hero_->setPosition(convertToNodeSpace(t->getLocation())); };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touch, this);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode k, Event*) {
        // The speed is set, not added up, so of two arrows pressed one after the other the later
        // one counts.
        if (k == KeyCode::KEY_LEFT_ARROW || k == KeyCode::KEY_DPAD_LEFT) heroVelocity_.x = -300;
        if (k == KeyCode::KEY_RIGHT_ARROW || k == KeyCode::KEY_DPAD_RIGHT) heroVelocity_.x = 300;
    };
    keys->onKeyReleased = [this](KeyCode k, Event*) {
        if (k == KeyCode::KEY_ESCAPE || k == KeyCode::KEY_BACKSPACE) Director::getInstance()->end();
        if (k == KeyCode::KEY_LEFT_ARROW || k == KeyCode::KEY_RIGHT_ARROW || k == KeyCode::KEY_DPAD_LEFT ||
            k == KeyCode::KEY_DPAD_RIGHT)
            heroVelocity_.x = 0;
    };
    d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    scheduleUpdate();
    return true;
}

// The step is scaled by dt, so the speed does not hang on the frame rate: 300 units per second is
// 5 units in a frame of 1/60 s.
void DemoLayer::update(float dt) { hero_->setPosition(hero_->getPosition() + heroVelocity_ * dt); }
