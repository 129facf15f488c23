// Wading on a real level: the first pool of level 1-4. Water keeps 0.9 of the hero's velocity
// every frame (running and jumping out are slower), the pool's tiles fade while the hero is in it,
// and a splash plays on the way in and on the way out, not while it stays in.
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/actors/HeroTuning.h"
#include "game/core/Pitfall.h"
#include "game/data/CSVReader.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"

using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {

constexpr float kFrame = GameDriver::kFrame;

// Splash pictures are sprites on the map at the water's z-order (the pools themselves are traps).
int splashesOnScreen(GameLayer* g) {
    int n = 0;
    for (engine::Node* c : g->gameMap->getChildren())
        if (c->getLocalZOrder() == 51 && dynamic_cast<engine::Sprite*>(c)) ++n;
    return n;
}

}  // namespace

TEST(HeroWater, WadingSlowsTheHeroFadesThePoolAndSplashesOnlyOnTheWayInAndOut) {
    GameDriver d;
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
    LevelSession::reset();
    LevelSession::startLevel(1, 4);
    ASSERT_TRUE(d.stepUntil([] { return gameLayer != nullptr; }, 600));
    GameLayer* g = gameLayer;
    Hero* hero = g->getMyHero();
    ASSERT_NE(hero, nullptr);
    ASSERT_FALSE(g->waters.empty());
    Pitfall* pool = g->waters.front().get();
    ASSERT_LT(hero->getPositionX(), pool->getPositionX()) << "the hero starts left of the first pool";

    int splashes = 0, shown = splashesOnScreen(g);
    auto step = [&] {
        d.step();
        const int now = splashesOnScreen(g);
        if (now > shown) splashes += now - shown;
        shown = now;
    };

    g->hud->pressControl(Control::Right);
    for (int i = 0; i < 240 && !hero->isInWater; ++i) step();
    ASSERT_TRUE(hero->isInWater) << "walking right never reached the pool";
    EXPECT_EQ(splashes, 1);
    for (engine::Node* tile : pool->getChildren()) EXPECT_EQ(tile->getOpacity(), 200);

    // In the water the run keeps 0.9 of its speed, frame after frame (no inertia: the run speed is
    // set afresh every frame before the drag).
    step();
    EXPECT_NEAR(hero->velocity.x, HeroTuning::kRunSpeed * HeroTuning::kWaterDrag, 0.01f);
    for (int i = 0; i < 20 && hero->isInWater; ++i) step();
    EXPECT_EQ(splashes, 1) << "staying in the water splashes no more";

    // Jumping out: the take-off speed is cut by the water too; leaving splashes once more.
    ASSERT_TRUE(hero->isInWater) << "the pool's far bank should hold the hero in";
    ASSERT_TRUE(hero->isOnGround);
    g->hud->pressControl(Control::Jump);
    step();
    EXPECT_NEAR(hero->velocity.y, (HeroTuning::kJumpSpeed - HeroTuning::kGravity * kFrame) * HeroTuning::kWaterDrag,
                0.5f);
    for (int i = 0; i < 60 && hero->isInWater; ++i) step();
    ASSERT_FALSE(hero->isInWater);
    EXPECT_EQ(splashes, 2);
    for (engine::Node* tile : pool->getChildren()) EXPECT_EQ(tile->getOpacity(), 255);
}
