#include <gtest/gtest.h>

#include "devtools/demo/DemoLayer.h"
#include "engine/render/gles2/GLSurface.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

TEST(DemoScene, TouchCarriesTheHeroAndArrowKeysMoveIt) {
    GameDriver game;
    game.run(DemoLayer::createScene());
    Node* hero = game.findByName("hero");
    ASSERT_NE(hero, nullptr);
    game.step(91);  // the coin's action turns it 180 degrees every 1.5 s (its first step starts the clock)
    EXPECT_NEAR(game.findByName("coin")->getRotation(), 180, 0.01f);
    game.touchDown({100, 400});
    game.touchMove({300, 200});
    game.step();
    EXPECT_EQ(hero->getPosition(), Vec2(300, 200));
    game.touchUp({300, 200});
    game.keyDown(KeyCode::KEY_RIGHT_ARROW);
    game.step(60);
    game.keyUp(KeyCode::KEY_RIGHT_ARROW);
    game.step();
    EXPECT_NEAR(hero->getPositionX(), 600, 0.5f);  // input lands before the updates of its frame: 60 moving frames
    game.pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(game.director()->isEnded());
}

TEST(DemoScene, DrawsOffscreen) {
    GameDriver::Options o;
    o.offscreenGL = true;
    o.design = Size(1136, 640);
    o.policy = ResolutionPolicy::FIXED_HEIGHT;
    GameDriver game(o);
    ASSERT_NE(game.surface(), nullptr);
    game.run(DemoLayer::createScene());
    game.step(2);
    // Sky at the top, ground bricks at the bottom.
    EXPECT_EQ(game.surface()->readPixel(10, 10), 0x1c223aFFu);
    EXPECT_NE(game.surface()->readPixel(10, 315), 0x1c223aFFu);
}
