/*
 * Builds sprites and labels, hangs them in the level's node tree and lets actions animate them.
 * One-shot pictures end through runThenRemove, so no pointer to them is kept. The red screen edges
 * differ: the first showHeroHurtWarning builds them under hpWarning, and later calls only swap the
 * actions on them. Since each of those calls stops whatever runs on the edges, a hurt flash has to
 * come before updateHpWarning, or it would cut off a pulse just started.
 */
#include "game/level/LevelEffects.h"

#include <cstdio>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/EaseBackIn.h"
#include "engine/action/FadeIn.h"
#include "engine/action/FadeOut.h"
#include "engine/action/MoveBy.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/core/SceneFlow.h"
#include "game/data/FrameAnimation.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"

using engine::Vec2;

namespace {
// Runs `action` on `node`, then takes the node out of the scene.
void runThenRemove(engine::Node* node, engine::FiniteTimeAction* action) {
    // The removal is the sequence's second step, so it fires after `action` has run its full
    // length. Calling stopAllActions on the node earlier would drop the removal too and leave the
    // picture in the scene.
    node->runAction(engine::Sequence::create(action, engine::CallFunc::create([node] { node->removeFromParent(); })));
}

// A sprite that plays pattern % 1..last once at `delay` seconds a frame and is then removed.
void playOnce(engine::Node* parent, int z, const char* firstFrame, const char* pattern, int last, float delay,
              float scale, const Vec2& position, const Vec2& anchor) {
    if (!parent) return;
    engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(firstFrame);
    if (!s) return;
    s->setScale(scale);
    s->setAnchorPoint(anchor);
    s->setPosition(position);
    parent->addChild(s, z);
    runThenRemove(s, FrameAnimation::getAnimation(last, pattern, delay, 1, false, true));
}
}  // namespace

LevelEffects::LevelEffects(GameLayer& level) : level_(level) {}

// Only forgets the old edges without taking them out of the level; the next hurt builds a new set.
void LevelEffects::reset() {
    hpWarning = nullptr;
    isHpWarningShown = false;
    meteorTimer = 0;
}

void LevelEffects::showHpLabel(const Vec2& position, int value, int type) {
    GameMap* gameMap = level_.gameMap;
    if (!gameMap) return;
    char text[32];
    std::snprintf(text, sizeof text, "%d", value);
    engine::Label* label = engine::Label::createWithTTF(text, "fonts/pro-b.ttf", 40);
    if (!label) return;
    // Only the sign of `type` counts: below zero gives red, zero and above give white.
    label->setTextColor(type < 0 ? engine::Color4B(255, 0, 0, 255) : engine::Color4B(255, 255, 255, 255));
    label->setPosition(position);
    gameMap->addChild(label, 1000000);
    runThenRemove(label, engine::MoveBy::create(0.5f, Vec2(0, 50)));
}

void LevelEffects::showCollsionEffect(const Vec2& position) {
    playOnce(level_.gameMap, 100, "hurt1.png", "hurt%d.png", 4, 0.08f, 1.5f, position, Vec2(0.5f, 0.5f));
}

void LevelEffects::showHeroAttackEffect(const Vec2& position) {
    playOnce(level_.gameMap, 100, "attack_hurt1.png", "attack_hurt%d.png", 4, 0.05f, 1.5f, position, Vec2(0.5f, 0.5f));
}

// The explosive trap's blast belongs to the attacking enemies; until they exist it shows the spark.
void LevelEffects::showE_TrapBomb(const Vec2& position) { showCollsionEffect(position); }

void LevelEffects::showWaterFlower() {
    Hero* myHero = level_.getMyHero();
    if (!myHero) return;
    // The bottom-centre anchor makes the splash stand on the hero's position; the sparks are
    // centred on theirs.
    playOnce(level_.gameMap, 51, "water_flower1.png", "water_flower%d.png", 5, 0.05f, 1, myHero->getPosition(),
             Vec2(0.5f, 0));
}

void LevelEffects::showHeroHurtWarning() {
    if (!hpWarning) {
        hpWarning = engine::Node::create();
        level_.addChild(hpWarning, 90000);
        const float w = level_.visibleSize.width, h = level_.visibleSize.height;
        for (int i = 0; i < 4; ++i) {
            engine::Sprite* edge = engine::Sprite::createWithSpriteFrameName("red_warning.png");
            if (!edge) continue;
            engine::Size s = edge->getContentSize();
            // The test avoids a division by zero. The side strips get the view's width as their
            // length too: in a 1136x640 view they are 1136 long around the middle of the height,
            // 248 past top and bottom.
            edge->setScaleX(s.width > 0 ? w / s.width : 1);
            edge->setOpacity(0);
            switch (i) {
            case 0:
                edge->setPosition(w * 0.5f, h - s.height * 0.5f);
                hpWarning->addChild(edge);
                break;
            case 1:
                edge->setFlippedY(true);
                edge->setPosition(w * 0.5f, s.height * 0.5f);
                hpWarning->addChild(edge);
                break;
            case 2:
                // With the top centre as anchor, the quarter turn lays the picture's top side
                // along the left border and lets the rest reach into the view.
                edge->setAnchorPoint(Vec2(0.5f, 1));
                edge->setRotation(-90);
                edge->setPosition(0, h * 0.5f);
                hpWarning->addChild(edge, 1);
                break;
            default:
                edge->setAnchorPoint(Vec2(0.5f, 1));
                edge->setRotation(90);
                edge->setPosition(w, h * 0.5f);
                hpWarning->addChild(edge, 1);
                break;
            }
        }
    }
    for (engine::Node* edge : hpWarning->getChildren()) {
        // Drops a fade or pulse still under way, since two at once would both set the opacity.
        edge->stopAllActions();
        edge->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f)));
    }
}

void LevelEffects::showHpWarning() {
    isHpWarningShown = true;
    if (!hpWarning) return;
    for (engine::Node* edge : hpWarning->getChildren()) {
        edge->stopAllActions();
        edge->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f))));
    }
}

void LevelEffects::updateHpWarning() {
    Hero* myHero = level_.getMyHero();
    if (myHero && myHero->hp == 1 && !isHpWarningShown) {
        showHpWarning();
    } else if (isHpWarningShown) {
        isHpWarningShown = false;
        if (hpWarning)
            for (engine::Node* edge : hpWarning->getChildren()) {
                // The pulse repeats without end, so it has to be stopped before the fade, or it
                // would bring the edge back.
                edge->stopAllActions();
                edge->runAction(engine::FadeOut::create(0.2f));
            }
    }
}

void LevelEffects::showRecordBanner() {
    engine::Sprite* banner = engine::Sprite::createWithSpriteFrameName("save_record.png");
    if (!banner) return;
    banner->setPosition(level_.visibleSize.width * 0.5f, level_.visibleSize.height * 0.7f);
    banner->setScale(0);
    level_.addChild(banner, 9999999);
    auto squash = [](float t, float sx, float sy) {
        return engine::EaseBackIn::create(engine::ScaleTo::create(t, sx, sy));
    };
    // Unfolds from a flat, wide strip to full size, holds for 2 s, flattens again and shrinks
    // away: 0.5 + 0.3 + 2 + 0.3 + 0.3 = 3.4 s in all.
    runThenRemove(banner,
                  engine::Sequence::create(squash(0.5f, 1.2f, 0.05f), squash(0.3f, 1, 1), engine::DelayTime::create(2),
                                           squash(0.3f, 1.2f, 0.05f), squash(0.3f, 0, 0.05f)));
}

void LevelEffects::addLiuXing() {
    // This class only reads and zeroes meteorTimer, so its owner has to add the passing time.
    if ((BigLevel != 1 && BigLevel != 2) || meteorTimer < 5) return;
    meteorTimer = 0;
    // Whole numbers and fractions come from two different generators. Adding, dropping or moving a
    // draw shifts what later draws from the same generator get.
    auto rnd = [](int n) { return engine::gameRandom().rand31() % n; };
    auto frac = [] { return engine::engineRandom().random01(); };
    const bool sand = BigLevel == 1;
    const int count = sand ? 3 + rnd(3) : 2 + rnd(4);
    const float w = level_.visibleSize.width, h = level_.visibleSize.height;
    for (int i = 1; i <= count; ++i) {
        char frame[32];
        std::snprintf(frame, sizeof frame, sand ? "shazi%d.png" : "liuxing%d.png", 1 + rnd(3));
        engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName(frame);
        if (!piece) continue;
        piece->setAnchorPoint(Vec2(0, 0));
        // Pieces start in the right two thirds, from the view's top to 199 above it: in a 1200
        // wide view x runs from 400 to 1200.
        const float x = w / 3 + frac() * w * 2 / 3;  // drawn in this order, for replays
        const float y = h + rnd(200);
        piece->setPosition(x, y);
        float duration;
        if (sand) {
            duration = frac() * 0.5f + 0.5f;
            piece->setOpacity(static_cast<uint8_t>(100 + rnd(50)));
            if (level_.hud) level_.hud->addChild(piece, 1);
        } else {
            duration = frac() * 2.5f + 0.5f;
            if (level_.background) level_.background->addChild(piece);
        }
        if (!piece->getParent()) continue;
        // Piece i waits i seconds, so they fall one after another. The move of 1.3 view widths
        // takes even a piece starting at x = w to -0.3w, beyond the left border.
        runThenRemove(piece, engine::Sequence::create(engine::DelayTime::create(static_cast<float>(i)),
                                                      engine::MoveBy::create(duration, Vec2(-w * 1.3f, -h * 1.3f))));
    }
}
