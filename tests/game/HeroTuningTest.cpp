// The hero's jumps measured in the game on the flat test level, against the figures of
// HeroTuning.h that the level baker holds every sketch to: the game's 60 Hz steps land a little
// short of the continuous figures, never so short that a gap or ledge the baker allows is out of
// the hero's reach.
#include <gtest/gtest.h>

#include <algorithm>

#include "game/actors/Hero.h"
#include "game/actors/HeroTuning.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;

namespace {

struct Jump {
    float height = 0, reach = 0;  // points
};

// A held jump while running right from standing on the floor; with the air jump at the top
// when asked. Measured from take-off to landing.
Jump measure(GameDriver& d, Hero* hero, bool airJump) {
    hero->isMoveRight = true;
    d.step(5);  // running
    const float x0 = hero->getPositionX(), y0 = hero->getPositionY();
    hero->jump();
    Jump j;
    bool airborne = false, airJumped = !airJump;
    for (int f = 0; f < 240; ++f) {
        d.step();
        j.height = std::max(j.height, hero->getPositionY() - y0);
        if (!hero->isOnGround) airborne = true;
        if (!airJumped && airborne && hero->velocity.y <= 0) {
            hero->jump();
            airJumped = true;
        }
        if (airborne && hero->isOnGround) break;
    }
    j.reach = hero->getPositionX() - x0;
    hero->isMoveRight = false;
    hero->isJumpHeld = false;
    d.step(10);
    return j;
}

}  // namespace

TEST(HeroTuning, JumpsOnAFlatFloorReachWhatTheLevelBakerAssumes) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    Hero* hero = layer->getMyHero();
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    const float tile = HeroTuning::kTileSize;

    const Jump plain = measure(d, hero, false);
    EXPECT_NEAR(plain.height, HeroTuning::jumpHeight(), HeroTuning::jumpHeight() * 0.05);
    EXPECT_NEAR(plain.reach, HeroTuning::jumpReach(), HeroTuning::jumpReach() * 0.05);
    EXPECT_GT(plain.reach / tile, HeroTuning::maxPlainGap() + 1);

    const Jump twice = measure(d, hero, true);
    const double rise = HeroTuning::jumpHeight() + HeroTuning::airJumpHeight();
    EXPECT_NEAR(twice.height, rise, rise * 0.05);
    EXPECT_NEAR(twice.reach, HeroTuning::doubleJumpReach(), HeroTuning::doubleJumpReach() * 0.05);
    EXPECT_GT(twice.reach / tile, HeroTuning::maxDoubleGap() + 1);
    EXPECT_GT(twice.height / tile, HeroTuning::maxStep());
}
