// The level HUD on the real game headless (level 1-1, real resources): the two-halves touch model's
// tricky cases, keys and gamepad buttons pressing the very same controls, the record hook, and the
// mini map window following the hero.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/core/VisibleRect.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::KeyCode;
using engine::Vec2;
using testsupport::enterLevel;
using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {
// What is lit ("L", "R", "J", "A" in that order) and which hero flags are on ('l' isMoveLeft,
// 'r' isMoveRight, 'j' isJumpHeld).
std::string lit(const HudLayer* hud) {
    std::string s;
    if (hud->isPressed(Control::Left)) s += 'L';
    if (hud->isPressed(Control::Right)) s += 'R';
    if (hud->isPressed(Control::Jump)) s += 'J';
    if (hud->isPressed(Control::Attack)) s += 'A';
    return s;
}
std::string flags(const Hero* h) {
    std::string s;
    if (h->isMoveLeft) s += 'l';
    if (h->isMoveRight) s += 'r';
    if (h->isJumpHeld) s += 'j';
    return s;
}

// Named x positions on the HUD, from its own layout.
struct Places {
    float half, left, leftGapEnd, right, jump, rightGapStart, attack;
    explicit Places(const HudLayer* hud) {
        half = VisibleRect::getVisibleRect().size.width / 2;
        left = hud->leftArrow->getPositionX();
        // The HUD scales down on screens narrower than it needs (gaps included).
        const float k = hud->leftArrow->getScaleX();
        leftGapEnd = left + hud->leftArrow->getBoundingBox().size.width / 2 + 30 * k;  // middle of the arrows' gap
        right = hud->rightArrow->getPositionX();
        jump = hud->jumpButton->getPositionX();
        rightGapStart = jump - hud->jumpButton->getBoundingBox().size.width / 2 - 30 * k;
        attack = hud->attackButton->getPositionX();
    }
};
}  // namespace

TEST(HudTouch, TrickyCasesOfTheTwoHalves) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    Hero* hero = layer->getMyHero();
    const Places p(hud);
    const float y = hud->leftArrow->getPositionY();

    enum Op { Down, Move, Up, Lock, Unlock };
    struct Step {
        Op op;
        int id;
        float x;
        const char* lit;
        const char* flags;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    } cases[] = {
        {"a touch exactly at mid-screen takes the action half but presses nothing",
         {{Down, 0, p.half, "", ""},
          {Down, 1, p.jump, "", ""},  // the right half is already held
          {Up, 0, p.half, "", ""},
          {Move, 1, p.jump, "J", "j"},  // taken again on its next move
          {Up, 1, p.jump, "", ""}}},
        {"sliding across the arrows' gap switches once, at its middle",
         {{Down, 0, p.left, "L", "l"},
          {Move, 0, p.leftGapEnd - 1, "L", "l"},
          {Move, 0, p.leftGapEnd + 1, "R", "r"},
          {Move, 0, p.right, "R", "r"},
          {Move, 0, p.left, "L", "l"},
          {Up, 0, p.left, "", ""}}},
        {"a second finger on the same half does nothing, and lifting it releases the half",
         {{Down, 0, p.left, "L", "l"},
          {Down, 1, p.right, "L", "l"},
          {Move, 1, p.right + 5, "L", "l"},
          {Up, 1, p.right, "", ""},
          {Move, 0, p.left, "L", "l"},  // the first finger is taken again
          {Up, 0, p.left, "", ""}}},
        {"the direction finger slides into the right half and back",
         {{Down, 0, p.left, "L", "l"},
          {Move, 0, p.half + 40, "", ""},
          {Move, 0, p.right, "R", "r"},
          {Up, 0, p.right, "", ""}}},
        {"holding jump and sliding onto attack fires one attack and keeps the jump held",
         {{Down, 0, p.jump, "J", "j"},
          {Move, 0, p.rightGapStart + 1, "J", "j"},
          {Move, 0, p.attack, "A", "j"},
          {Move, 0, p.jump, "J", "j"},
          {Up, 0, p.jump, "", ""}}},
        {"a held finger that lifts on the other half is forgotten",
         {{Down, 0, p.left, "L", "l"},
          {Move, 0, p.half + 50, "", ""},
          {Up, 0, p.half + 50, "", ""},
          {Down, 1, p.left, "L", "l"},  // a new finger steers at once
          {Up, 1, p.left, "", ""}}},
        {"with the coin-shaking lock presses do nothing but releases still work",
         {{Down, 0, p.left, "L", "l"},
          {Lock, 0, 0, "L", "l"},
          {Move, 0, p.right, "L", "l"},
          {Down, 1, p.jump, "L", "l"},
          {Up, 0, p.left, "", ""},
          {Up, 1, p.jump, "", ""},
          {Unlock, 0, 0, "", ""},
          {Down, 2, p.attack, "A", ""},
          {Up, 2, p.attack, "", ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));  // landing would clear isJumpHeld
        int n = 0;
        for (const Step& s : c.steps) {
            SCOPED_TRACE(n++);
            switch (s.op) {
            case Down: d.touchDown({s.x, y}, s.id); break;
            case Move: d.touchMove({s.x, y}, s.id); break;
            case Up: d.touchUp({s.x, y}, s.id); break;
            case Lock: hero->isShakingLock = true; break;
            case Unlock: hero->isShakingLock = false; break;
            }
            d.step();
            EXPECT_EQ(lit(hud), s.lit);
            EXPECT_EQ(flags(hero), s.flags);
        }
        EXPECT_EQ(d.view()->getActiveTouchCount(), 0u);
        hero->isJumpHeld = false;  // landing clears it in play; start the next case clean
    }
}

TEST(HudKeys, KeysAndGamepadPressTheSameControls) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    Hero* hero = layer->getMyHero();

    struct Case {
        KeyCode key;
        const char* lit;
    } cases[] = {
        {KeyCode::KEY_LEFT_ARROW, "L"},  {KeyCode::KEY_A, "L"},         {KeyCode::KEY_DPAD_LEFT, "L"},
        {KeyCode::KEY_RIGHT_ARROW, "R"}, {KeyCode::KEY_D, "R"},         {KeyCode::KEY_DPAD_RIGHT, "R"},
        {KeyCode::KEY_UP_ARROW, "J"},    {KeyCode::KEY_W, "J"},         {KeyCode::KEY_SPACE, "J"},
        {KeyCode::KEY_K, "J"},           {KeyCode::KEY_GAMEPAD_A, "J"}, {KeyCode::KEY_J, "A"},
        {KeyCode::KEY_X, "A"},           {KeyCode::KEY_CTRL, "A"},      {KeyCode::KEY_GAMEPAD_X, "A"},
        {KeyCode::KEY_GAMEPAD_B, "A"},   {KeyCode::KEY_DOWN_ARROW, ""}, {KeyCode::KEY_Q, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.key));
        d.keyDown(c.key);
        d.step();
        EXPECT_EQ(lit(hud), c.lit);
        d.keyUp(c.key);
        d.step();
        EXPECT_EQ(lit(hud), "");
        hero->isJumpHeld = false;
    }

    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    // Several keys at once: the last direction pressed steers, letting it go steers with the other;
    // two keys for one control hold it until both are up.
    struct Step {
        KeyCode key;
        bool down;
        const char* lit;
        const char* flags;
    } steps[] = {
        {KeyCode::KEY_LEFT_ARROW, true, "L", "l"},  {KeyCode::KEY_D, true, "R", "r"},
        {KeyCode::KEY_D, false, "L", "l"},          {KeyCode::KEY_A, true, "L", "l"},
        {KeyCode::KEY_LEFT_ARROW, false, "L", "l"}, {KeyCode::KEY_A, false, "", ""},
        {KeyCode::KEY_SPACE, true, "J", "j"},       {KeyCode::KEY_J, true, "A", "j"},
        {KeyCode::KEY_J, false, "", "j"},  // the attack key never re-fires the jump
        {KeyCode::KEY_SPACE, false, "", "j"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(s.key) << (s.down ? " down" : " up"));
        s.down ? d.keyDown(s.key) : d.keyUp(s.key);
        d.step();
        EXPECT_EQ(lit(hud), s.lit);
        EXPECT_EQ(flags(hero), s.flags);
    }
    hero->isJumpHeld = false;

    // The pause keys fire the pause button; while paused the controls cannot be pressed, and the
    // key that closes the pause dialog (a pause key going back, or Space pressing its focused
    // continue button) presses nothing under it.
    struct Pause {
        KeyCode pause, resume;
    } pauses[] = {{KeyCode::KEY_ESCAPE, KeyCode::KEY_ESCAPE},
                  {KeyCode::KEY_P, KeyCode::KEY_SPACE},
                  {KeyCode::KEY_GAMEPAD_START, KeyCode::KEY_GAMEPAD_START}};
    for (const Pause& k : pauses) {
        SCOPED_TRACE(static_cast<int>(k.pause));
        ASSERT_FALSE(layer->isPause);
        d.keyDown(k.pause);
        d.step();
        EXPECT_TRUE(layer->isPause);
        // (The arrows move the dialog's focus now; an action key stands for the controls.)
        d.keyDown(KeyCode::KEY_J);
        d.step();
        EXPECT_EQ(lit(hud), "");
        d.keyUp(KeyCode::KEY_J);
        d.keyUp(k.pause);
        d.step();
        d.keyDown(k.resume);
        d.step();
        d.keyUp(k.resume);
        d.step();
        EXPECT_FALSE(layer->isPause);
        EXPECT_EQ(lit(hud), "");
        d.keyUp(k.resume);
        d.step();
    }
}

TEST(HudKeys, EveryEffectiveChangeIsReportedAndReplaysToTheSameState) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    Hero* hero = layer->getMyHero();
    std::vector<std::pair<Control, bool>> seen;
    hud->onControl = [&](Control c, bool pressed) { seen.emplace_back(c, pressed); };
    const Places p(hud);
    const float y = hud->leftArrow->getPositionY();

    // Mixed sources: a finger resting on the left arrow reports once, a key, a slide to attack.
    d.touchDown({p.left, y}, 0);
    d.step();
    d.touchMove({p.left + 2, y}, 0);
    d.step();
    d.keyDown(KeyCode::KEY_K);
    d.step();
    d.touchDown({p.attack, y}, 1);  // the right half is not held by the key
    d.step();
    d.touchUp({p.left, y}, 0);
    d.keyUp(KeyCode::KEY_K);
    d.step();
    const std::vector<std::pair<Control, bool>> expected = {
        {Control::Left, true}, {Control::Jump, true}, {Control::Attack, true}, {Control::Left, false}};
    EXPECT_EQ(seen, expected);
    const std::string litAfter = lit(hud), flagsAfter = flags(hero);

    // Releasing everything and playing the reports back through the script entry points gives
    // the same look and the same hero flags.
    hud->onControl = nullptr;
    d.touchUp({p.attack, y}, 1);
    d.step();
    hero->isJumpHeld = false;
    ASSERT_EQ(lit(hud), "");
    for (auto [c, pressed] : expected) pressed ? hud->pressControl(c) : hud->releaseControl(c);
    EXPECT_EQ(lit(hud), litAfter);
    EXPECT_EQ(flags(hero), flagsAfter);
}

TEST(HudMiniMap, WindowFollowsTheHeroAndStopsAtThePictureEdges) {
    GameDriver d;
    GameLayer* layer = enterLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    ASSERT_NE(hud->miniMapPicture, nullptr) << "level 1-1 has its mini-map picture";
    Hero* hero = layer->getMyHero();
    const float W = hud->windowWidth, H = hud->windowHeight, PW = hud->pictureWidth, PH = hud->pictureHeight;
    ASSERT_GT(PW, W);
    const float midX = PW * 8, midY = PH * 8;  // the picture's centre, in level points
    struct Case {
        Vec2 hero;
        Vec2 picture;
    } cases[] = {
        {{0, 0}, {0, 0}},                                   // left and bottom edges
        {{midX, midY}, {W / 2 - PW / 2, H / 2 - PH / 2}},   // centred on the hero
        {{PW * 16 + 500, midY}, {W - PW, H / 2 - PH / 2}},  // right edge
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hero.x << "," << c.hero.y);
        hero->setPosition(c.hero);
        hud->update(0);
        EXPECT_NEAR(hud->miniMapPicture->getPositionX(), c.picture.x, 0.01f);
        if (PH >= H) {
            EXPECT_NEAR(hud->miniMapPicture->getPositionY(), c.picture.y, 0.01f);
        }
        EXPECT_NEAR(hud->heroMarker->getPositionX(), c.hero.x / 16, 0.01f);
    }
}
