// Fire and laser traps on the real game headless, in real levels built from the baked maps:
// pop-out spikes and flame jets hurt only in their attack phase and not through the trap shield,
// the laser hurts through it; timed jets with equal settings burn together wherever the hero is;
// the laser turns at its ends and goes dark after every third turn, glowing faster before it
// comes back.
#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

#include "engine/scene/Scheduler.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/hazards/FireControlPitfall.h"
#include "game/hazards/FirePitfall.h"
#include "game/hazards/LaserPitfall.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Vec2;
using testsupport::enterLevel;
using testsupport::GameDriver;
using testsupport::placeHero;

namespace {

template <class T>
std::vector<T*> trapsOf(GameLayer* layer, PitfallType type) {
    std::vector<T*> found;
    for (auto& p : layer->pitfalls)
        if (p->getMyPitfallType() == type)
            if (auto* t = dynamic_cast<T*>(p.get())) found.push_back(t);
    return found;
}

// One frame with the hero at `p`, whole and open to hurt; whether it hurt him.
bool hurtAt(GameDriver& d, Hero* hero, const Vec2& p) {
    placeHero(hero, p);
    hero->hp = hero->maxHp;
    hero->isInvincible = false;
    d.step();
    return hero->hp < hero->maxHp;
}

}  // namespace

TEST(FireTraps, SpikesFlamesAndLasersHurtOnlyWhileOutAndTheShieldStopsAllButTheLaser) {
    // Each trap is the first of its kind in a level where nothing else can reach the hero beside it
    // (2-2 opens with a lone jet on open ground).
    struct Case {
        const char* name;
        int chapter, level;
        PitfallType type;
        bool shield;
    } cases[] = {
        {"pop-out spikes", 2, 4, H_Thorns, false},
        {"pop-out spikes, shielded", 2, 4, H_Thorns, true},
        {"flame jet", 2, 2, Fire, false},
        {"flame jet, shielded", 2, 2, Fire, true},
        {"laser", 3, 1, Laser, false},
        {"laser, shielded", 3, 1, Laser, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameDriver d;
        GameLayer* layer = enterLevel(d, c.chapter, c.level);
        ASSERT_NE(layer, nullptr);
        Hero* hero = layer->getMyHero();
        Pitfall* trap = nullptr;
        FirePitfall* fire = nullptr;
        LaserPitfall* laser = nullptr;
        if (c.type == Laser) {
            auto lasers = trapsOf<LaserPitfall>(layer, Laser);
            ASSERT_FALSE(lasers.empty());
            trap = laser = lasers.front();
        } else {
            auto fires = trapsOf<FirePitfall>(layer, c.type);
            ASSERT_FALSE(fires.empty());
            trap = fire = fires.front();
            // From the beginning of an idle phase: the spikes stand out, harmless.
            fire->idleTimer = 0;
            fire->isIdle = true;
            fire->isAttacking = false;
            if (c.type == H_Thorns) {
                EXPECT_TRUE(fire->thornSprite->isVisible());
            }
        }
        EXPECT_EQ(trap->getLocalZOrder(), 10);
        hero->isPitfallProtect = c.shield;

        int hurtFrames = 0, outFrames = 0;
        bool spikesWentIn = false;
        for (int frame = 0; frame < 300; ++frame) {
            Vec2 at;
            if (laser) at = Vec2(laser->beamSprite->getBoundingBox().getMidX(), laser->getPositionY() + 40);
            else if (fire->fireSprite) at = fire->fireSprite->getPosition() + Vec2(0, 20);
            else at = Vec2(trap->getBoundingBox().getMidX(), trap->getPositionY() + 1);
            const bool wasAttacking = fire && fire->isAttacking;
            const bool hurt = hurtAt(d, hero, at);
            const bool out = laser              ? laser->beamSprite->isVisible()
                             : fire->fireSprite ? fire->fireSprite->isVisible()
                                                : fire->isAttacking;
            outFrames += out;
            hurtFrames += hurt;
            EXPECT_EQ(hurt, out && (!c.shield || laser)) << frame;
            if (fire && fire->thornSprite && wasAttacking && !fire->isAttacking) {
                spikesWentIn = true;
                EXPECT_FALSE(fire->thornSprite->isVisible());
            }
        }
        EXPECT_GT(outFrames, 30);
        EXPECT_LT(outFrames, 270);
        if (c.type == H_Thorns) {
            EXPECT_TRUE(spikesWentIn);
        }
        EXPECT_EQ(hurtFrames > 0, !c.shield || laser != nullptr);
    }
}

TEST(FireTraps, TimedJetsWithEqualSettingsBurnTogetherWhereverTheHeroIs) {
    GameDriver d;
    GameLayer* layer = enterTestLevel(d, "t_jets", 2);
    ASSERT_NE(layer, nullptr);
    std::map<std::tuple<float, float, float>, std::vector<FireControlPitfall*>> bySettings;
    for (FireControlPitfall* jet : trapsOf<FireControlPitfall>(layer, New_Fire))
        bySettings[{jet->attackPoint, jet->attackTime, jet->loopTime}].push_back(jet);
    std::vector<FireControlPitfall*> twins;
    for (auto& [settings, jets] : bySettings)
        if (jets.size() >= 2) twins = jets;
    ASSERT_GE(twins.size(), 2u);
    EXPECT_GT(twins.back()->getPositionX() - twins.front()->getPositionX(), layer->visibleSize.width);
    // A cycle of length zero keeps a jet idle.
    FireControlPitfall* never = nullptr;
    for (FireControlPitfall* jet : trapsOf<FireControlPitfall>(layer, New_Fire))
        if (jet != twins.front() && jet != twins.back()) never = jet;
    ASSERT_NE(never, nullptr);
    never->loopTime = 0;

    int lit = 0;
    for (int frame = 0; frame < 400; ++frame) {
        d.step();
        const bool first = twins.front()->fireSprite->isVisible();
        for (FireControlPitfall* jet : twins) EXPECT_EQ(jet->fireSprite->isVisible(), first) << frame;
        EXPECT_FALSE(never->fireSprite->isVisible()) << frame;
        lit += first;
    }
    EXPECT_GT(lit, 100);  // 1.2 s of every 3 s
    EXPECT_LT(lit, 300);
}

TEST(FireTraps, ALaserTurnsAtItsEndsAndGoesDarkAfterEveryThirdTurnGlowingFasterAtTheEnd) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 3, 1);  // the first laser stays dark for 3 s
    ASSERT_NE(layer, nullptr);
    auto lasers = trapsOf<LaserPitfall>(layer, Laser);
    ASSERT_FALSE(lasers.empty());
    LaserPitfall* laser = lasers.front();
    ASSERT_EQ(laser->axis, LaserPitfall::kHorizontal);
    ASSERT_FLOAT_EQ(laser->waitTime, 3);
    Hero* hero = layer->getMyHero();
    // Only the laser may hurt: the level's shooters and their shots go.
    for (auto& e : layer->enemies) e->removeFromParent();
    layer->enemies.clear();
    for (auto& p : layer->projectiles) p->removeFromParent();
    layer->projectiles.clear();
    const Vec2 aside(laser->getEndPos().x + 200, laser->getPositionY());  // clear of the sweep
    const float step = LaserPitfall::kSweepSpeed * GameDriver::kFrame + 1e-3f;

    // Only spells that end inside the window are measured: one cut off by its end is shorter.
    int turns = 0, darkFrames = 0, darkSpells = 0, spellFrames = 0, endedSpells = 0;
    bool wasLeft = laser->isMoveLeft, wasDark = false;
    float lastScale = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        EXPECT_FALSE(hurtAt(d, hero, aside)) << frame;
        const float x = laser->getPositionX();
        EXPECT_GE(x, laser->getStartPos().x - step);
        EXPECT_LE(x, laser->getEndPos().x + step);
        if (laser->isMoveLeft != wasLeft) {
            ++turns;
            wasLeft = laser->isMoveLeft;
            // A turn happens at an end: the right one before going left, the left one before going right.
            EXPECT_NEAR(x, wasLeft ? laser->getEndPos().x : laser->getStartPos().x, step) << frame;
        }
        const bool dark = !laser->beamSprite->isVisible();
        if (dark) {
            ++spellFrames;
            const float left = laser->waitTime - laser->waitTimer;
            const float scale = laser->getPrivateScheduler()->getTimeScale();
            EXPECT_EQ(laser->glow1->isVisible(), left < 1) << frame;
            if (left < 1) {
                EXPECT_GE(scale, 2.0f);
                EXPECT_LE(scale, 3.0f);
                EXPECT_GE(scale, lastScale);  // faster and faster
                lastScale = scale;
            }
        } else {
            EXPECT_TRUE(laser->glow1->isVisible());
            EXPECT_FLOAT_EQ(laser->getPrivateScheduler()->getTimeScale(), 1);
            lastScale = 0;
        }
        if (dark && !wasDark) {
            ++darkSpells;
            // Standing on its left end at the start counted as its first turn.
            EXPECT_EQ((turns + 1) % 3, 0) << "dark after every third turn, not after turn " << turns + 1;
        }
        if (!dark && wasDark) {
            ++endedSpells;
            darkFrames += spellFrames;
            spellFrames = 0;
        }
        wasDark = dark;
    }
    EXPECT_GE(darkSpells, 2);
    EXPECT_GE(endedSpells, 2);
    EXPECT_NEAR(darkFrames, endedSpells * 180, endedSpells * 2 + 2);
}
