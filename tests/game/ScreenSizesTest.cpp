// Screens of today's phones and tablets (tall 19.5:9 and 20:9, 4:3, square, very wide): every scene's
// backdrop covers the whole view, and no HUD control lies over another. (The logo shows on black
// by design and has no backdrop.)
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/GLSurface.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/app/AppDelegate.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"
#include "game/ui/HudLayer.h"
#include "game/ui/OverDialog.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using testsupport::GameDriver;

namespace {

// One tested window size in pixels; optionsFor turns it into the driver's frame and derives the
// design size from it.
struct Screen {
    int width, height;
};
// Aspect ratios in order: 2340/1080 is 19.5:9, 2400/1080 is 20:9, two sizes of 4:3, a square, and
// 2272/640, which is 3.55:1.
constexpr Screen kScreens[] = {{2340, 1080}, {2400, 1080}, {1024, 768}, {1600, 1200}, {600, 600}, {2272, 640}};

GameDriver::Options optionsFor(const Screen& s) {
    GameDriver::Options o;
    // gapPixels reads the frame back from the driver's surface, so a GL surface has to exist even
    // though nothing is shown.
    o.offscreenGL = true;
    o.frame = Size(float(s.width), float(s.height));
    o.design = AppDelegate::designResolutionFor(o.frame);  // as the game chooses it at start-up
    o.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
    return o;
}

// Pixels where nothing was drawn: the frame is cleared to a colour no backdrop uses first.
size_t gapPixels(GameDriver& d) {
    engine::Renderer* r = d.director()->getRenderer();
    const engine::Color4F old = r->getClearColor();
    r->setClearColor(engine::Color4F(1, 0, 1, 1));
    // The last stepped frame was cleared to the game's own colour, so the scene is drawn again
    // over magenta before reading. The old colour is put back afterwards, and later frames look as
    // the game draws them.
    d.director()->drawScene();
    r->setClearColor(old);
    engine::GLSurface* s = d.surface();
    std::vector<uint8_t> px = s->readPixels(0, 0, s->getDrawableWidth(), s->getDrawableHeight());
    size_t gaps = 0;
    // Four bytes a pixel, alpha ignored. Only exact 255,0,255 counts: a pixel that anything has
    // blended over, even half transparent, no longer matches.
    for (size_t i = 0; i + 3 < px.size(); i += 4) gaps += px[i] == 255 && px[i + 1] == 0 && px[i + 2] == 255;
    return gaps;
}

// A node's box in world (design) points.
Rect worldBox(const engine::Node* n) {
    Rect b = n->getBoundingBox();
    const engine::Node* p = n->getParent();
    if (!p) return b;
    // The bounding box is in the parent's coordinates, so the parent converts it. Two opposite
    // corners are enough while ancestors only move, scale or flip; min and abs put the corners
    // back in order after a flip.
    Vec2 a = p->convertToWorldSpace(b.origin), c = p->convertToWorldSpace(Vec2(b.getMaxX(), b.getMaxY()));
    return Rect(std::min(a.x, c.x), std::min(a.y, c.y), std::abs(c.x - a.x), std::abs(c.y - a.y));
}

bool overlap(const Rect& a, const Rect& b) {
    // Strict comparison, so boxes that only share an edge do not overlap: for x ranges 0..10 and
    // 10..20 this asks 10 > 10.
    return std::min(a.getMaxX(), b.getMaxX()) > std::max(a.getMinX(), b.getMinX()) &&
           std::min(a.getMaxY(), b.getMaxY()) > std::max(a.getMinY(), b.getMinY());
}

void expectHudControlsApart(HudLayer* hud) {
    // Labels and chest icons are entered by their parent node, so the box compared is the parent's
    // and not just the text's.
    struct Control {
        const char* name;
        const engine::Node* node;
    } controls[] = {
        {"left", hud->leftArrow},
        {"right", hud->rightArrow},
        {"attack", hud->attackButton},
        {"jump", hud->jumpButton},
        {"pause", hud->pauseItem},
        {"mini-map", hud->miniMapClip},
        {"coins", hud->coinsLabel->getParent()},
        {"lives", hud->lifeLabel->getParent()},
        {"hit points", hud->hpLabel->getParent()},
        {"chests", hud->chestIcons[0]->getParent()},
    };
    engine::Director* director = engine::Director::getInstance();
    const Rect view(director->getVisibleOrigin(), director->getVisibleSize());
    for (size_t i = 0; i < std::size(controls); ++i) {
        ASSERT_NE(controls[i].node, nullptr) << controls[i].name;
        Rect a = worldBox(controls[i].node);
        // Only the centre has to be in view; a control may reach past the screen's edge.
        EXPECT_TRUE(view.containsPoint(Vec2(a.getMidX(), a.getMidY()))) << controls[i].name << " is off the screen";
        // Starting at i + 1 compares each pair once and never a control with itself: 45 pairs for
        // the ten controls.
        for (size_t j = i + 1; j < std::size(controls); ++j)
            EXPECT_FALSE(overlap(a, worldBox(controls[j].node))) << controls[i].name << " covers " << controls[j].name;
    }
}

}  // namespace

TEST(ScreenSizes, BackdropsCoverTheViewAndHudControlsStayApart) {
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
        GameDriver d(optionsFor(screen));
        ASSERT_NE(d.surface(), nullptr);
        auto expectCovered = [&](const char* scene) { EXPECT_EQ(gapPixels(d), 0u) << scene << ": black gaps"; };
        d.run(GameMainMenu::createScene());
        d.step(2);
        expectCovered("title");
        d.run(GameWorldMenu::createScene());
        d.step(2);
        expectCovered("chapter menu");
        for (int chapter = 1; chapter <= 3; ++chapter) {
            SCOPED_TRACE(chapter);
            LevelSession::reset();
            // Read before startLevel, so the wait below needs a scene started after this point and
            // cannot be satisfied by the previous chapter's level.
            const uint64_t started = d.director()->getScenesStarted();
            LevelSession::startLevel(chapter, 1);
            d.step();
            expectCovered("loading");
            ASSERT_TRUE(d.stepUntil(
                [&] {
                // A new scene alone is not enough, as it may not be the level yet: the layer must
                // belong to the running scene and have its hero.
                return d.director()->getScenesStarted() > started && gameLayer && gameLayer->getParent() == d.scene() &&
                       gameLayer->getMyHero();
                },
                600))
                << (d.scene() ? d.scene()->getSceneName() : "no scene") << " "
                << d.director()->getScenesStarted() - started;
            d.step(2);
            expectCovered("level");
            ASSERT_NE(gameLayer->hud, nullptr);
            expectHudControlsApart(gameLayer->hud);
        }
        // The dialog goes over chapter 3's level, which the loop left running; the win is set by
        // hand instead of being played.
        gameLayer->isOver = gameLayer->isWin = true;
        OverDialog::showOn(gameLayer);
        d.step(2);
        expectCovered("result");
        LevelSession::reset();
    }
}
