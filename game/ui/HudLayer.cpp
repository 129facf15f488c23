/*
 * Builds the level's on-screen controls and counters and scrolls the mini map after the hero. init
 * registers the touch listener, then runs initDatas, which clears the pointers and loads the
 * sprite sheet, before the steps that create the bottom banner, top banner, mini map and pause
 * button from that sheet. Sizes and margins are multiplied by a shrink factor so that the rows fit
 * narrow screens. Afterwards the level calls the update methods, which read the delegate, the save
 * data or the hero and quietly do nothing while what they need is absent.
 */
#include "game/ui/HudLayer.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerTouchAllAtOnce.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/UserData.h"
#include "game/ui/TouchLayout.h"

using engine::Sprite;
using engine::Vec2;

namespace {
constexpr const char* kFont = "fonts/pro-b.ttf";
constexpr float kFontSize = 30;

engine::Size visibleSize() { return VisibleRect::getVisibleRect().size; }

// A HUD picture from the sheet; an empty sprite (and one log line) when the sheet lacks it.
Sprite* hudSprite(const char* frame) {
    if (Sprite* s = Sprite::createWithSpriteFrameName(frame)) return s;
    engine::log("hud: sprite frame \"%s\" is not loaded; drawn empty", frame);
    return Sprite::create();
}

engine::Label* hudLabel(const char* text) {
    engine::Label* label = engine::Label::createWithTTF(text, kFont, kFontSize);
    if (label) {
        label->setAlignment(engine::TextHAlignment::CENTER);
        // White on a dark outline reads over any backdrop.
        label->enableOutline(engine::Color4B(28, 32, 48, 255), 2);
    }
    return label;
}

float frameWidth(const char* frame) {
    Sprite* s = Sprite::createWithSpriteFrameName(frame);
    return s ? s->getContentSize().width : 0;
}

// The HUD is laid out for a screen at least as wide as the design (1136 points). On a narrower one
// (square, 4:3, a phone held upright) every control and every margin shrinks by the same factor,
// so that each row still fits with the controls side by side instead of over one another.
float fitScale() {
    constexpr float kMinGap = 4;  // what the design itself leaves between the chest bar and the mini-map
    // Each sum walks its row from left to right at full size, using the same margins as the init
    // methods that place the controls; change a margin there and it has to change here.
    const float bottom = 60 + frameWidth("left.png") + 60 + frameWidth("right.png") + kMinGap +
                         frameWidth("button_b.png") + 60 + frameWidth("button_a.png") + 60;
    const float top = 50 + frameWidth("hud_coins.png") + 40 + frameWidth("hud_life.png") + 40 +
                      frameWidth("hud_hp.png") + 40 + frameWidth("blue_bar.png") + kMinGap +
                      frameWidth("mobankuang.png") + 110;
    const float need = std::max(bottom, top), have = visibleSize().width;
    // If a row needs 1200 points and the screen has 900, everything shrinks to 0.75; a screen wide
    // enough gives 1, so nothing is enlarged.
    return need > have && need > 0 ? have / need : 1.0f;
}

// Applied to a node that may be null (a label whose font failed to load).
template <class T, class F>
void with(T* node, F f) {
    if (node) f(node);
}
}  // namespace

HudLayer* HudLayer::create() { return engine::createAutoreleased<HudLayer>(); }

HudLayer::~HudLayer() {
    // The path is empty unless the picture loaded, so there is a texture to drop from the cache
    // only in that case.
    if (miniMapPath[0]) {
        if (engine::TextureCache* cache = engine::Director::getInstance()->getTextureCache())
            cache->removeTextureForKey(miniMapPath);
    }
    chestIcons.clear();
}

bool HudLayer::init() {
    if (!Layer::init()) return false;

    auto* touches = engine::EventListenerTouchAllAtOnce::create();
    touches->onTouchesBegan = [this](const std::vector<engine::Touch*>& t, engine::Event*) {
        dealWithTouchBeginAndMove(t);
    };
    touches->onTouchesMoved = [this](const std::vector<engine::Touch*>& t, engine::Event*) {
        dealWithTouchBeginAndMove(t);
    };
    touches->onTouchesEnded = [this](const std::vector<engine::Touch*>& t, engine::Event*) { dealWithTouchEnd(t); };
    touches->onTouchesCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event*) { dealWithTouchEnd(t); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    // Desktop keys and gamepad buttons drive the same controls as the fingers.
    keyListener_ = engine::EventListenerKeyboard::create();
    // The listener is only prepared here; onEnter registers it, and keyListener_ keeps it alive
    // while the HUD is off stage.
    keyListener_->onKeyPressed = [this](engine::KeyCode k, engine::Event*) { keyEvent(k, true); };
    keyListener_->onKeyReleased = [this](engine::KeyCode k, engine::Event*) { keyEvent(k, false); };

    debugDraw = engine::DrawNode::create();
    addChild(debugDraw, 10000);

    // The order matters: initDatas resets the pointers that the next three calls fill and loads
    // the frames they draw and measure.
    initDatas();
    initUIs();
    initMiniMap();
    initSpecails();
    return true;
}

void HudLayer::onEnter() {
    Layer::onEnter();

    // A fixed priority listener is not tied to a node, so onExit has to remove it or its callbacks
    // would still reach this object after it has left the scene.
    getEventDispatcher()->addEventListenerWithFixedPriority(keyListener_.get(), -1);
}

void HudLayer::onExit() {
    getEventDispatcher()->removeEventListener(keyListener_.get());
    Layer::onExit();
}

void HudLayer::initDatas() {
    miniMapClip = nullptr;
    coinsLabel = hpLabel = lifeLabel = nullptr;
    leftArrow = rightArrow = attackButton = jumpButton = nullptr;
    miniMapPicture = heroMarker = nullptr;
    directionTouch = nullptr;
    actionTouch = nullptr;
    cachedHero = nullptr;
    isMiniMapEnabled = true;
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("game_ui/game_ui.plist",
                                                                     "game_ui/game_ui.pvr.ccz");
}

void HudLayer::initUIs() {
    initBottomBanner();
    initTopBanner();
}

void HudLayer::initBottomBanner() {
    const engine::Size vs = visibleSize();
    // The bottom controls take the extra phoneShrink factor; the top banner, mini map and pause
    // button use fitScale() alone.
    const float k = fitScale() * TouchLayout::phoneShrink(vs);
    fit_ = k;
    auto scaled = [k](Sprite* s) {
        s->setScale(k);
        return s->getContentSize() * k;
    };
    leftArrow = hudSprite("left.png");
    const engine::Size l = scaled(leftArrow);
    // Positions are centres. At k = 1 with arrows 120 wide, the left one sits at 60 + 60 = 120 and
    // the right one at 120 + 60 + 60 + 60 = 300, leaving 60 points between their edges.
    leftArrow->setPosition(l.width / 2 + 60 * k, l.height / 2 + 20 * k);

    rightArrow = hudSprite("right.png");
    const engine::Size r = scaled(rightArrow);
    rightArrow->setPosition(leftArrow->getPositionX() + l.width / 2 + r.width / 2 + 60 * k, leftArrow->getPositionY());

    jumpButton = hudSprite("button_a.png");
    const engine::Size j = scaled(jumpButton);
    jumpButton->setPosition(vs.width - j.width / 2 - 60 * k, j.height / 2 + 20 * k);

    attackButton = hudSprite("button_b.png");
    const engine::Size a = scaled(attackButton);
    attackButton->setPosition(jumpButton->getPositionX() - j.width / 2 - a.width / 2 - 60 * k,
                              jumpButton->getPositionY());

    for (Sprite* s : {leftArrow, rightArrow, jumpButton, attackButton}) {
        s->setOpacity(kReleased);
        addChild(s);
    }
    // The player's layout may move the buttons, so it is applied before the tutorial's points are
    // read from them.
    applyTouchLayout(GameSettings::current());
    // A sprite's own anchor converted to world space is the place it stands at. init runs before
    // the HUD has a parent, so these points hold on screen as long as the HUD itself stays at the
    // origin.
    auto anchorInWorld = [](Sprite* s) { return s->convertToWorldSpace(s->getAnchorPointInPoints()); };
    leftPos = anchorInWorld(leftArrow);
    rightPos = anchorInWorld(rightArrow);
    attackPos = anchorInWorld(attackButton);
    jumpPos = anchorInWorld(jumpButton);
}

void HudLayer::initTopBanner() {
    const engine::Size vs = visibleSize();
    const float k = fitScale();

    // Sizes below are the scaled ones; the labels inside the pictures scale with them.
    Sprite* coins = hudSprite("hud_coins.png");
    coins->setAnchorPoint({0.5f, 0});
    coins->setScale(k);
    const engine::Size c = coins->getBoundingBox().size;
    coins->setPosition(c.width / 2 + 50 * k, vs.height - c.height - 20 * k);
    addChild(coins);
    coinsLabel = hudLabel("x 999");
    with(coinsLabel, [&](engine::Label* l) {
        l->setAnchorPoint({0.5f, 0});
        // Dividing by k brings the width back to the picture's own points, in which its child is
        // placed: a picture 200 wide at k = 0.5 gives c.width 100, and 100 / 0.5 * 0.6 = 120.
        l->setPosition(c.width / k * 0.6f, -1);
        coins->addChild(l);
    });

    Sprite* life = hudSprite("hud_life.png");
    life->setAnchorPoint({0.5f, 0});
    life->setScale(k);
    const engine::Size li = life->getBoundingBox().size;
    // Each picture is placed from its left neighbour: that one's centre, half its width, a gap of
    // 40 scaled points and half of its own width.
    life->setPosition(coins->getPositionX() + c.width / 2 + 40 * k + li.width / 2, coins->getPositionY() - 6 * k);
    addChild(life);
    lifeLabel = hudLabel("x 0");
    with(lifeLabel, [&](engine::Label* l) {
        l->setAnchorPoint({0.5f, 0.5f});
        l->setPosition(li.width / k * 0.6f + 2, li.height / k * 0.5f - 5);
        life->addChild(l);
    });

    Sprite* hp = hudSprite("hud_hp.png");
    hp->setAnchorPoint({0.5f, 0});
    hp->setScale(k);
    const engine::Size h = hp->getBoundingBox().size;
    hp->setPosition(life->getPositionX() + li.width / 2 + 40 * k + h.width / 2, coins->getPositionY());
    addChild(hp);
    hpLabel = hudLabel("x 7");
    with(hpLabel, [&](engine::Label* l) {
        l->setAnchorPoint({0.5f, 0});
        l->setPosition(h.width / k * 0.65f + 5, -1);
        hp->addChild(l);
    });

    Sprite* bar = hudSprite("blue_bar.png");
    bar->setAnchorPoint({0.5f, 0});
    bar->setScale(k);
    const engine::Size b = bar->getBoundingBox().size;
    bar->setPosition(hp->getPositionX() + h.width / 2 + 40 * k + b.width / 2, coins->getPositionY());
    addChild(bar);
    chestIcons.clear();
    for (int i = 0; i < 3; ++i) {
        Sprite* icon = hudSprite("hud_baoxiang_gray.png");
        icon->setAnchorPoint({0.5f, 0});
        const float w = icon->getContentSize().width;
        // Slots are in the bar's unscaled points: icons 50 wide get centres 26, 82 and 138, so 6
        // points separate them.
        icon->setPosition(w / 2 + 1 + (w + 6) * i, 0);
        bar->addChild(icon);
        chestIcons.emplace_back(icon);
    }
    // The tutorial points at the middle slot; the anchor is at the icon's foot, hence the lift of
    // 15 scaled points.
    chestPos = chestIcons[1]->convertToWorldSpace(chestIcons[1]->getAnchorPointInPoints()) + Vec2(0, 15 * k);
}

void HudLayer::initSpecails() {
    const engine::Size vs = visibleSize();
    Sprite* normal = hudSprite("pause_up.png");
    Sprite* selected = hudSprite("pause_p.png");
    Sprite* disabled = hudSprite("pause_up.png");
    const float k = fitScale();
    const engine::Size s = selected->getBoundingBox().size * k;
    pauseItem = engine::MenuItemSprite::create(normal, selected, disabled, [this](engine::Ref*) { firePause(); });
    pauseItem->setName("pause");  // a script's "tap pause"
    pauseItem->setScale(k);
    engine::Menu* menu = engine::Menu::create(pauseItem);
    menu->setPosition(vs.width - s.width + 10 * k, vs.height - s.height + 30 * k);
    addChild(menu);
    // Kept for showRewindButton. With s.width at 100 the two centres lie 140 apart, which leaves a
    // gap of 40.
    rewindPlace_ = Vec2(menu->getPositionX() - s.width * 1.4f, menu->getPositionY());
    rewindSize_ = s.width;
}

// Drawn, not a picture: two arrows pointing back on a dark square, left of the pause button.
void HudLayer::showRewindButton() {
    if (rewindButton) return;
    const float x = rewindPlace_.x, y = rewindPlace_.y, size = rewindSize_;
    engine::Node* button = engine::Node::create();
    button->setName("rewind");
    button->setContentSize(engine::Size(size, size));
    button->setAnchorPoint({0.5f, 0.5f});
    button->setPosition(x, y);
    engine::DrawNode* look = engine::DrawNode::create();
    look->drawSolidRect(Vec2(0, 0), Vec2(size, size), engine::Color4F(0, 0, 0, 0.35f));
    const float m = size * 0.5f, h = size * 0.22f;
    // At size 100, m is 50 and h is 22: the first arrow has its tip at (18, 50) and its base on x
    // = 50, where the second one's tip begins, with its base on x = 82.
    const Vec2 first[3] = {Vec2(size * 0.18f, m), Vec2(m, m + h), Vec2(m, m - h)};
    const Vec2 second[3] = {Vec2(m, m), Vec2(size * 0.82f, m + h), Vec2(size * 0.82f, m - h)};
    look->drawSolidPoly(first, 3, engine::Color4F(1, 1, 1, 0.9f));
    look->drawSolidPoly(second, 3, engine::Color4F(1, 1, 1, 0.9f));
    button->addChild(look);
    addChild(button);
    rewindButton = button;
}

engine::Rect HudLayer::rewindButtonRect() const {
    if (!rewindButton) return engine::Rect();
    const engine::Rect box = rewindButton->getBoundingBox();
    const Vec2 low = convertToWorldSpace(box.origin);
    const Vec2 high = convertToWorldSpace(Vec2(box.getMaxX(), box.getMaxY()));
    return engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y);
}

void HudLayer::initMiniMap() {
    if (!isMiniMapEnabled) return;
    const engine::Size vs = visibleSize();

    const float k = fitScale();
    Sprite* frame = hudSprite("mobankuang.png");
    frame->setScale(k);
    const engine::Size f = frame->getContentSize() * k;
    frame->setPosition(vs.width - f.width / 2 - 110 * k, vs.height - f.height / 2);
    // Tablets 1024 or 2048 pixels wide have room for the window flush with the right edge.
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView()) {
        const int px = static_cast<int>(view->getFrameSize().width);
        // Any multiple of 1024 passes, 3072 too; the px > 0 test is there because 0 also divides
        // evenly.
        if (px > 0 && px % 1024 == 0) frame->setPosition(vs.width - f.width / 2, vs.height - f.height - 30 * k);
    }
    addChild(frame, 1);

    Sprite* back = hudSprite("moban.png");
    back->setPosition(frame->getPositionX(), frame->getPositionY() - 1);
    back->setScale(k);
    back->setOpacity(180);
    addChild(back, 0);

    // A second sprite of the same picture gives the clip the window's shape. It sits at the centre
    // of the clip's own space, which has the size of back, so the two coincide.
    Sprite* stencil = hudSprite("moban.png");
    const engine::Size bs = back->getContentSize();
    stencil->setPosition(bs.width / 2, bs.height / 2);
    stencil->setOpacity(100);
    miniMapClip = engine::ClippingNode::create(stencil);
    miniMapClip->setContentSize(bs);
    miniMapClip->setAnchorPoint({0.5f, 0.5f});
    miniMapClip->setAlphaThreshold(0.05f);
    miniMapClip->setInverted(false);
    miniMapClip->setPosition(back->getPosition());
    miniMapClip->setScale(k);  // the window's inside keeps unscaled points
    addChild(miniMapClip);

    // The path is also the key under which the destructor drops the texture from the cache.
    std::snprintf(miniMapPath, sizeof miniMapPath, "minmaps/c%d_level_%d.png", BigLevel, SmallLevel);
    miniMapPicture = Sprite::create(miniMapPath);
    windowWidth = back->getContentSize().width;
    windowHeight = back->getContentSize().height;
    if (!miniMapPicture) {
        // A level without its picture keeps an empty window.
        engine::log("hud: mini-map picture \"%s\" is missing; the window stays empty", miniMapPath);
        miniMapPath[0] = '\0';
        return;
    }
    miniMapPicture->setAnchorPoint({0, 0});
    miniMapPicture->setPosition(0, 0);
    miniMapPicture->setOpacity(180);
    miniMapClip->addChild(miniMapPicture);
    heroMarker = hudSprite("clip.png");
    heroMarker->setScale(0.5f);
    // As a child of the picture the marker scrolls with it, and its position is in picture points.
    miniMapPicture->addChild(heroMarker);
    pictureWidth = miniMapPicture->getBoundingBox().size.width;
    pictureHeight = miniMapPicture->getBoundingBox().size.height;
}

// ---- displays ---------------------------------------------------------------------------------------

void HudLayer::updateCoins() {
    if (!coinsLabel || !delegate) return;
    char text[32];
    std::snprintf(text, sizeof text, "x %d", delegate->getLevelCoins());
    coinsLabel->setString(text);
}

void HudLayer::updateLife() {
    if (!lifeLabel) return;
    char text[32];
    std::snprintf(text, sizeof text, "x %d", UserData::getInstance()->getCurrentLife());
    lifeLabel->setString(text);
}

void HudLayer::updateHp() {
    Hero* h = hero();
    if (!hpLabel || !h) return;
    char text[32];
    std::snprintf(text, sizeof text, "x %d", std::max(0, static_cast<int>(h->hp)));
    hpLabel->setString(text);
}

void HudLayer::updateBaoXiang() {
    if (!delegate) return;
    // The level holds at most three chests; a count outside 1..3 lights nothing.
    const int n = delegate->getGoldChestCount();
    // Just the slot for the current count is lit, n = 2 lighting chestIcons[1], so this has to run
    // after each chest; a skipped count leaves its slot gray.
    if (n < 1 || n > static_cast<int>(chestIcons.size())) return;
    Sprite* icon = chestIcons[n - 1].get();
    icon->setSpriteFrame("hud_baoxiang.png");
    // The bounce ends at scale 1, the size the icon had, whatever k is, because the bar carries
    // the shrink.
    icon->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.2f), engine::ScaleTo::create(0.2f, 1.0f)));
}

void HudLayer::showDebugBox(const engine::Rect& r) {
    const Vec2 corners[4] = {
        {r.getMinX(), r.getMinY()}, {r.getMaxX(), r.getMinY()}, {r.getMaxX(), r.getMaxY()}, {r.getMinX(), r.getMaxY()}};
    debugDraw->drawPolygon(corners, 4, engine::Color4F(0, 0, 0, 0), 1, engine::Color4F(0, 1, 1, 1));
}

void HudLayer::update(float) {
    if (!isMiniMapEnabled) return;
    // Once found, the hero is remembered and not asked for again, so cachedHero must be reset if
    // the level replaces its hero.
    if (!cachedHero && delegate) cachedHero = delegate->getMyHero();
    if (!cachedHero || !miniMapPicture || !heroMarker) return;
    // One picture point stands for 16 level points.
    heroMarker->setPosition(cachedHero->getPositionX() / 16, cachedHero->getPositionY() / 16);
    float mx = heroMarker->getPositionX(), my = heroMarker->getPositionY();
    const float W = windowWidth, H = windowHeight, PW = pictureWidth, PH = pictureHeight;
    // mx and my become the picture point shown at the window's centre. The lower bound W / 2 keeps
    // the picture's left edge from coming inside the window: with W at 200, a marker at 50 is
    // treated as 100 and the picture stays at 0.
    mx = std::max(mx, W / 2);
    my = std::max(my, H / 2);
    // The upper bound does the same for the far edge: with PW 400 and W 200, a marker at 350 is
    // held at 300 and the picture stops at -200. A smaller picture skips it, since the bound would
    // fall below W / 2.
    if (PW > W) mx = std::min(mx, PW - W / 2);
    if (PH >= H) my = std::min(my, PH - H / 2);
    miniMapPicture->setPosition(W / 2 - mx, H / 2 - my);
}
