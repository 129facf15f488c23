// Actors on the real game: the hero's jump model measured on a real map, body and weapon boxes,
// damage collected and applied once per frame, the hurt flash, dying enemies and heroes, the
// swing, and pickups.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/EnemyBase.h"
#include "game/actors/Hero.h"
#include "game/actors/HeroTuning.h"
#include "game/actors/Propers.h"
#include "game/data/CSVReader.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {

constexpr float kFrame = GameDriver::kFrame;
// The speed one frame of gravity takes away. The jump table subtracts it because a press and the
// first frame of gravity land in the same update.
constexpr float kGravityPerFrame = HeroTuning::kGravity * kFrame;

// A hero standing on the floor of the flat test level, at rest.
Hero* heroAtRest(GameDriver& d, GameLayer*& layer) {
    // The weapon strengths are read at start-up, which these runs skip.
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
    // layer is passed by reference, so the caller keeps the level as well as the returned hero; it
    // can be set even when the result is null.
    layer = testsupport::enterTestLevel(d, "t_flat");
    if (!layer || !layer->getMyHero()) return nullptr;
    Hero* hero = layer->getMyHero();
    // The outcome of this wait is not checked here. Five more frames follow and the ground test on
    // the return line decides, so a hero that never settled or slipped off again comes back as
    // null.
    d.stepUntil([&] { return hero->isOnGround && hero->velocity.x == 0; }, 300);
    d.step(5);
    return hero->isOnGround ? hero : nullptr;
}

// The caller gets a plain pointer that keeps nothing alive. Tests that look at an enemy after it
// has left the layer must wrap it in a RefPtr first.
BaseArmature* spawnIdle(GameLayer* layer, BaseArmatureType type, const Vec2& at, int hp = 5) {
    return layer->addEnemy(type, Enemy_Ai_Idle, hp, 0, 0, at, at, at, Vec2(0, 0), Direction_Left);
}

// Actors wearing a fixture skeleton whose boxes are easy to work out by hand:
//   Body_Box: 20 x 20 centred at (30, 110) -> corners x 20..40, y 100..120 (entirely above and to
//             the right of the origin); extents from 0 give (0, 0, 40, 120).
//   weapon:   30 x 10 centred at (60, 40)  -> x 45..75, y 35..45; extents from 0: (0, 0, 75, 45).
//   Attack_Box: 40 x 40 centred at (-40, 24): setup box (-60, 4, 40, 40); posed, from 0: (-60, 0, 60, 44).
template <class Base>
struct BoxActor : Base {
    // Does nothing, so the position and nextPosition a test sets by hand stay as they are.
    void updatePos(float) override {}
    bool init() override {
        // Goes straight to the Node initialiser and past Base's own, so the fixture skeleton
        // loaded below is the one in use. The this-> prefixes are needed because Base is a
        // template parameter and its members are not found by plain name.
        if (!engine::Node::init()) return false;
        this->skeleton = engine::SkeletonAnimation::createWithJsonFile(IRONLEAP_TEST_DATA "/actors/boxes.json",
                                                                       IRONLEAP_TEST_DATA "/actors/boxes.atlas");
        if (!this->skeleton) return false;
        this->addChild(this->skeleton);
        return true;
    }
};
using PlainBoxActor = BoxActor<BaseArmature>;  // hero facing rules
using EnemyBoxActor = BoxActor<EnemyBase>;     // enemy facing rules

// The suites whose every test starts with the hero at rest on the flat test level.
class RestingHero : public testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so the bodies can use hero and
    // layer without checking them again.
    void SetUp() override {
        hero = heroAtRest(d, layer);
        ASSERT_NE(hero, nullptr) << "the hero never stood on level 1-1's ground";
    }

    // Declared before the two plain pointers into its game. GoogleTest builds a new fixture object
    // for each test, so every test gets its own game.
    GameDriver d;
    GameLayer* layer = nullptr;
    Hero* hero = nullptr;
};
using HeroJump = RestingHero;
using ActorDamage = RestingHero;
using ActorDeath = RestingHero;
using HeroSwing = RestingHero;
using Pickups = RestingHero;

}  // namespace

// ---- jumps --------------------------------------------------------------------------------------

TEST_F(HeroJump, GroundJumpReleaseCapAirJumpAndNoThirdJumpOnARealMap) {
    HudLayer* hud = layer->hud;
    ASSERT_NE(hud, nullptr);

    // Each press or release takes effect in the next frame's update, after which one frame of
    // gravity has already been applied.
    struct Step {
        const char* what;
        bool press;
        // The rows run on one hero in order and each builds on the speed the last one left. The
        // third press shows this: the release before it left the cap less one frame of gravity,
        // and a press that is ignored just loses another, hence the cap less two.
        float vy;  // expected vertical speed after the frame
    } steps[] = {
        {"ground jump", true, HeroTuning::kJumpSpeed - kGravityPerFrame},
        {"released at once: rise cut", false, HeroTuning::kReleasedRiseCap - kGravityPerFrame},
        {"air jump", true, HeroTuning::kAirJumpSpeed - kGravityPerFrame},
        {"released again", false, HeroTuning::kReleasedRiseCap - kGravityPerFrame},
        {"third press does nothing", true, HeroTuning::kReleasedRiseCap - 2 * kGravityPerFrame},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        if (s.press) hud->pressControl(Control::Jump);
        else hud->releaseControl(Control::Jump);
        d.step();
        EXPECT_NEAR(hero->velocity.y, s.vy, 0.01f);
        EXPECT_FALSE(hero->isOnGround);
    }
    // Lets go of the ignored third press, so that the held-jump measurement further down starts
    // from a fresh press.
    hud->releaseControl(Control::Jump);
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 240));
    // Standing on the ground, this flag is expected to read 1 while the air jump's flag reads 0.
    EXPECT_EQ(hero->isFirstJumpUsed, 1);
    EXPECT_EQ(hero->isSecondJumpUsed, 0) << "landing gives the air jump back";

    // A held jump rises about 226 points (950^2 / 4000, less half a frame's step).
    d.step(3);
    const float y0 = hero->getPositionY();
    float peak = y0;
    hud->pressControl(Control::Jump);
    // Gets the hero off the ground first; the wait below ends on isOnGround, which still holds at
    // the moment of the press.
    d.step();
    EXPECT_TRUE(d.stepUntil(
        [&] {
        // The peak is sampled inside the wait's condition, because the height is back at the floor
        // by the time the wait ends.
        peak = std::max(peak, hero->getPositionY());
        return hero->isOnGround;
        },
        240));
    hud->releaseControl(Control::Jump);
    // Half a frame at 950 points per second and 60 frames is about 8 points, so a true rise near
    // 218 still fits the margin of 10.
    EXPECT_NEAR(peak - y0, 226, 10);
}

TEST_F(HeroJump, NoJumpStartsDuringAGroundAttack) {
    layer->hud->pressControl(Control::Attack);
    // Checked with no step in between: a press of Attack changes the state at once, while a jump
    // waits for the next update.
    EXPECT_EQ(hero->getActionState(), State_Attack);
    EXPECT_FLOAT_EQ(hero->skeleton->getTimeScale(), timeScales[hero->weaponIndex]);
    layer->hud->pressControl(Control::Jump);
    d.step(3);
    EXPECT_TRUE(hero->isOnGround);
    // A jump would show as upward speed. Zero or a downward value is accepted, as gravity may
    // still act on a standing hero.
    EXPECT_LE(hero->velocity.y, 0);
    layer->hud->releaseControl(Control::Jump);
    layer->hud->releaseControl(Control::Attack);
    EXPECT_TRUE(d.stepUntil([&] { return hero->getActionState() != State_Attack; }, 120))
        << "the attack ends when its animation completes";
}

TEST(HeroRun, SteeringDuringAnAttackStopsOnTheGroundAndKeepsGoingWithoutTurningInTheAir) {
    struct Case {
        const char* what;
        bool airborne;
        float vx;
    } cases[] = {
        {"on the ground", false, 0},
        {"in the air", true, 340},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new game for each case, so the airborne run inherits no held button, facing or speed
        // from the ground run.
        GameDriver d;
        GameLayer* layer = nullptr;
        Hero* hero = heroAtRest(d, layer);
        ASSERT_NE(hero, nullptr);
        HudLayer* hud = layer->hud;
        hud->pressControl(Control::Left);  // turn round first, so that turning back would show
        d.step();
        hud->releaseControl(Control::Left);
        ASSERT_TRUE(hero->isFaceLeft());
        if (c.airborne) {
            hud->pressControl(Control::Jump);
            d.step(3);
        }
        // Attack goes down before Right, so the swing has already begun when the steering is read.
        hud->pressControl(Control::Attack);
        hud->pressControl(Control::Right);
        d.step();
        EXPECT_EQ(hero->getActionState(), State_Attack);
        EXPECT_FLOAT_EQ(hero->velocity.x, c.vx);
        EXPECT_TRUE(hero->isFaceLeft()) << "no turning during a swing";
        // Right stays held. That is what makes the hero turn and run at 340 once the swing is
        // over, in both cases.
        hud->releaseControl(Control::Attack);
        ASSERT_TRUE(d.stepUntil([&] { return hero->getActionState() != State_Attack; }, 120));
        // The wait can end on the very frame the swing finishes; one more update lets the held
        // direction take effect.
        d.step();
        EXPECT_FLOAT_EQ(hero->velocity.x, 340) << "after the swing it runs";
        EXPECT_FALSE(hero->isFaceLeft());
    }
}

// ---- boxes --------------------------------------------------------------------------------------

TEST(ActorBoxes, ExtentsStartAtTheOriginAndMirrorWithTheDrawnFacing) {
    GameDriver d;
    struct Case {
        const char* what;
        bool enemyRules;
        BaseArmatureType type;
        bool faceLeft;
        const char* slot;  // the second box asked for
        // The x values by hand: facing right, the body starts at 100; mirrored, at 100 - 40 = 60.
        // The weapon goes by nextPosition: 200, or 200 - 75 = 125 mirrored. An enemy's Attack_Box
        // is the setup box at the current position: 100 - 60 = 40 and 50 + 4 = 54. Mirrored, it
        // spans 20..60 from the origin, so it starts at 120. For E_Robot the posed box is taken at
        // nextPosition: 200 - 60 = 140.
        Rect body, other;
    } cases[] = {
        // actor at (100, 50), nextPosition (200, 60)
        {"hero facing right", false, Hero_1, false, "weapon", {100, 50, 40, 120}, {200, 60, 75, 170}},
        {"hero facing left: mirrored", false, Hero_1, true, "weapon", {60, 50, 40, 120}, {125, 60, 75, 170}},
        {"enemy facing left: as drawn", true, Mouse, true, "Attack_Box", {100, 50, 40, 120}, {40, 54, 40, 40}},
        {"enemy facing right: mirrored", true, Mouse, false, "Attack_Box", {60, 50, 40, 120}, {120, 54, 40, 40}},
        {"exploding robot: posed box at the next position",
         true,
         E_Robot,
         true,
         "Attack_Box",
         {100, 50, 40, 120},
         {140, 60, 60, 170}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The two actor types are unrelated pointers to the conditional operator, so one is cast
        // to the shared base and the other then converts by itself.
        BaseArmature* a = c.enemyRules ? static_cast<BaseArmature*>(engine::createAutoreleased<EnemyBoxActor>())
                                       : engine::createAutoreleased<PlainBoxActor>();
        ASSERT_NE(a, nullptr);
        // The actor is autoreleased and has no parent, so this reference is what holds it for the
        // length of the case.
        engine::RefPtr<BaseArmature> keep(a);
        a->setMyBaseArmatureType(c.type);
        a->setFaceLeft(c.faceLeft);
        a->setPosition(100, 50);
        a->nextPosition = Vec2(200, 60);
        // Comes after the type, facing and both positions are set, so nothing it works out can
        // rest on earlier values.
        a->refreshCurrentBodyRect();
        EXPECT_EQ(a->getBodyRect("Body_Box"), c.body);
        EXPECT_EQ(a->getBodyRect(c.slot), c.other);
        Rect next = a->getNextPostionBodyRect("Body_Box");
        // The shift is nextPosition less position: (200, 60) - (100, 50) = (100, 10). The size
        // must not change.
        EXPECT_EQ(next, Rect(c.body.origin + Vec2(100, 10), c.body.size)) << "the same box at nextPosition";
    }
}

TEST(ActorBoxes, AHeadNearTheTopOfTheMapCollidesWithATenthOfItsHeight) {
    GameDriver d;
    GameLayer* layer = nullptr;
    Hero* hero = heroAtRest(d, layer);
    ASSERT_NE(hero, nullptr);
    const float mapH = layer->gameMap->getMapHeigh();
    const float h = hero->localBodyRect.size.height;
    ASSERT_GT(h, 0);
    struct Case {
        float headGap;
        // The gap is the distance from the head to the top edge of the map. The limit is
        // inclusive: at 64.5 the box keeps its full height, at exactly 64 it is already cut to a
        // tenth.
        float height;
    } cases[] = {{64.5f, h}, {64, h / 10}, {10, h / 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.headGap);
        // Puts the head, at y + h, headGap below the top edge.
        hero->setPositionY(mapH - h - c.headGap);
        // The box is measured at nextPosition, so moving the hero alone would not change the
        // result.
        hero->nextPosition = hero->getPosition();
        EXPECT_FLOAT_EQ(hero->getNextPostionBodyRect("Body_Box").size.height, c.height);
    }
}

// ---- damage -------------------------------------------------------------------------------------

TEST_F(ActorDamage, HitsOfOneFrameAddUpAndHealingIsCapped) {
    // Well away from the hero, so that contact between the two cannot disturb the hp counted here.
    BaseArmature* e = spawnIdle(layer, Mouse, hero->getPosition() + Vec2(600, 300), 10);
    ASSERT_NE(e, nullptr);
    e->dealHurt(3);
    e->dealHurt(4);
    EXPECT_EQ(e->hp, 10) << "hits wait for the damage step";
    d.step();
    EXPECT_EQ(e->hp, 3);
    // Negative damage heals: 3 + 20 would be 23, and the result stops at the 10 it was created
    // with.
    e->dealHurt(-20);
    d.step();
    EXPECT_EQ(e->hp, 10);

    // The flash of a hit is not restarted by a second one.
    const size_t running = e->skeleton->getNumberOfRunningActions();
    // Called directly while the first flash is still running; a second flash would raise the count
    // of running actions.
    e->hurtAni();
    EXPECT_TRUE(e->isHurting);
    EXPECT_EQ(e->skeleton->getNumberOfRunningActions(), running);
    // 50 frames are about 0.83 s, just past the flash.
    d.step(50);
    EXPECT_FALSE(e->isHurting) << "two red flashes take 0.8 s";
}

TEST_F(ActorDamage, TwoEnemiesTouchingTheHeroInOneFrameBothHurtThenItIsInvincibleFor08s) {
    hero->maxHp = hero->hp = 10;
    spawnIdle(layer, Mouse, hero->getPosition());
    spawnIdle(layer, Mouse, hero->getPosition());
    d.step();
    // One point from each enemy. Invincibility that started with the first touch must not swallow
    // the second touch of the same frame, or this would be 9.
    EXPECT_EQ(hero->hp, 8);
    EXPECT_TRUE(hero->isInvincible);
    EXPECT_FALSE(hero->isNeverHurt);
    // 40 frames are about 0.67 s, still inside the 0.8 s. The ten that follow pass it, and both
    // enemies take one point again: 8 to 6.
    d.step(40);  // still touching, still flashing
    EXPECT_EQ(hero->hp, 8);
    d.step(10);  // 0.8 s after the first hit both touch again
    EXPECT_EQ(hero->hp, 6);
}

// ---- dying --------------------------------------------------------------------------------------

TEST_F(ActorDeath, ADyingEnemyBurstsDropsItsCoinAndIsRemoved) {
    // An ogre's drop row gives a coin every time.
    const Vec2 at = hero->getPosition() + Vec2(200, 0);
    engine::RefPtr<BaseArmature> ogre = spawnIdle(layer, Ogre, at);
    ASSERT_TRUE(ogre);
    const size_t pickups = layer->propers.size();
    // Sets hp directly instead of dealing damage, so the death is tested apart from the damage
    // step.
    ogre->hp = 0;
    d.step();
    EXPECT_EQ(ogre->getParent(), nullptr);
    EXPECT_FALSE(ogre->isVisible());
    EXPECT_TRUE(
        std::none_of(layer->enemies.begin(), layer->enemies.end(), [&](auto& e) { return e.get() == ogre.get(); }));
    ASSERT_EQ(layer->propers.size(), pickups + 1);
    // A new pickup goes to the end of the list, so the last entry is the coin just dropped.
    EXPECT_EQ(layer->propers.back()->getMyPropersType(), Gold);
    EXPECT_TRUE(d.logContains("Ogre,"));
}

TEST_F(ActorDeath, AnEnemyThatMarkedItselfVanishesQuietly) {
    engine::RefPtr<BaseArmature> trap = spawnIdle(layer, E_Trap, hero->getPosition() + Vec2(200, 0));
    ASSERT_TRUE(trap);
    const size_t pickups = layer->propers.size();
    // An hp of -100 is the mark of an enemy that removes itself. Unlike the 0 in the ogre's test,
    // it must leave neither a coin nor a log entry.
    trap->hp = -100;
    d.step();
    EXPECT_EQ(trap->getParent(), nullptr);
    EXPECT_EQ(layer->propers.size(), pickups) << "no coins";
    EXPECT_FALSE(d.logContains("E_Trap,"));
}

TEST_F(ActorDeath, ASummonedEnemyLowersTheSummonedCountWhenDestroyed) {
    auto* summoned = dynamic_cast<EnemyBase*>(spawnIdle(layer, Mouse, hero->getPosition() + Vec2(200, 0)));
    ASSERT_NE(summoned, nullptr);
    summoned->isSummoned = true;
    // Set by hand, because an enemy added directly is not counted as a summoned one; 3 must then
    // fall to 2.
    layer->summonedCount = 3;
    // No RefPtr is taken here, unlike in the tests above: a held reference would put off the
    // destruction this test waits for. The pointer must not be used after the steps.
    summoned->hp = 0;
    d.step(2);
    EXPECT_EQ(layer->summonedCount, 2);
    EXPECT_TRUE(d.logContains("subzhaohuan"));
}

TEST_F(ActorDeath, ADyingHeroStaysInTheSceneInvisibleAndTheLevelEnds) {
    engine::RefPtr<Hero> keep(hero);
    hero->hp = 0;
    d.step();
    EXPECT_TRUE(layer->isOver);
    // The opposite of an enemy's death, which also takes the node out of its parent. The hero has
    // to stay attached, both now and after the burst has ended the level.
    EXPECT_FALSE(hero->isVisible());
    EXPECT_NE(hero->getParent(), nullptr);
    EXPECT_TRUE(d.stepUntil([&] { return d.logContains("gameover"); }, 240)) << "the burst ends the level";
    EXPECT_NE(hero->getParent(), nullptr);
}

// ---- the swing ----------------------------------------------------------------------------------

TEST_F(HeroSwing, OneSwingHurtsEveryEnemyInReachOnce) {
    // Enough health to outlast the touch of enemies standing this close during the swing.
    hero->maxHp = hero->hp = 100;
    const Rect weapon = hero->getBodyRect("weapon");
    // The middle of the resting weapon box, at the hero's own height.
    const Vec2 inReach(weapon.getMidX(), hero->getPositionY());
    BaseArmature* a = spawnIdle(layer, Mouse, inReach, 10);
    BaseArmature* b = spawnIdle(layer, Robot_Warrior, inReach, 10);
    BaseArmature* far = spawnIdle(layer, Mouse, inReach + Vec2(400, 0), 10);
    layer->hud->pressControl(Control::Attack);
    // Letting go at once still gives a full swing, since it runs until its animation completes.
    layer->hud->releaseControl(Control::Attack);
    ASSERT_TRUE(d.stepUntil([&] { return hero->getActionState() != State_Attack; }, 120));
    // Read after the swing has ended, so a second hit from a later frame of it would show as 10 -
    // 2 * ATTACK.
    EXPECT_EQ(a->hp, 10 - hero->ATTACK);
    EXPECT_EQ(b->hp, 10 - hero->ATTACK);
    EXPECT_EQ(far->hp, 10);
    // Without this, an attack of 0 would let the checks above pass with no hit at all. The value
    // depends on the weapons table loaded in heroAtRest.
    EXPECT_GT(hero->ATTACK, 0) << "the weapon table gives the attack";
}

// ---- pickups ------------------------------------------------------------------------------------

TEST_F(Pickups, TouchingAPickupAppliesItsEffectOnce) {
    hero->maxHp = 5;
    struct Case {
        PropersType type;
        bool fromChest;
        // Both are gains over the totals before the pickup. Gold from a chest counts in both;
        // loose gold leaves chestCoins at 0.
        int coins, chestCoins;
        int hpAfter;  // from 3 of 5
        bool shield;
    } cases[] = {
        {Gold, false, 1, 0, 3, false},           {Gold, true, 1, 1, 3, false},   {Chest, false, 50, 0, 3, false},
        {R_Gem, false, 3, 0, 3, false},          {B_Gem, false, 5, 0, 3, false}, {Y_Gem, false, 4, 0, 3, false},
        {Diamond, false, 10, 0, 3, false},       {Hp, false, 0, 0, 4, false},    {FullHp, false, 0, 0, 5, false},
        {Pitfall_Protect, false, 0, 0, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Propers::frameFor(c.type));
        hero->hp = 3;
        // The cases share one level and its totals keep growing, so each case compares with the
        // values just before it.
        const int coins = layer->levelCoins, chest = layer->shakenCoinsPicked;
        engine::RefPtr<Propers> p = layer->addPropers(c.type, hero->getPosition() + Vec2(-5, 10));
        ASSERT_TRUE(p);
        // Must be set before the step, which is when the touch is noticed and the effect applied.
        p->isFromChest = c.fromChest;
        d.step();
        EXPECT_TRUE(p->isDead);
        EXPECT_EQ(p->getParent(), nullptr);
        EXPECT_EQ(layer->levelCoins - coins, c.coins);
        EXPECT_EQ(layer->shakenCoinsPicked - chest, c.chestCoins);
        EXPECT_EQ(hero->hp, c.hpAfter);
        EXPECT_EQ(hero->isPitfallProtect, c.shield);
        if (c.shield) {
            // Exactly 30: the countdown has not yet lost any time in the frame of the pickup.
            EXPECT_FLOAT_EQ(hero->protectTime, 30);
            hero->dealOver();
        }
    }
    // A heart at full health is used up without raising hp.
    hero->hp = hero->maxHp;
    engine::RefPtr<Propers> heart = layer->addPropers(Hp, hero->getPosition() + Vec2(-5, 10));
    d.step();
    EXPECT_TRUE(heart->isDead);
    EXPECT_EQ(hero->hp, hero->maxHp);
}

TEST_F(Pickups, ASecondShieldRestartsTheCountdownWithOneSetOfPictures) {
    hero->pitfallWudi();
    // 60 frames are one second, so 30 falls to 29; the small margin covers rounding in the summed
    // frame times.
    d.step(60);
    EXPECT_NEAR(hero->protectTime, 29, 0.01f);
    // Held, so that a new glow cannot take the old one's address.
    engine::RefPtr<engine::Sprite> firstGlow(hero->protectSprite);
    hero->pitfallWudi();
    EXPECT_FLOAT_EQ(hero->protectTime, 30);
    EXPECT_NE(hero->protectSprite, firstGlow.get());
    EXPECT_EQ(firstGlow->getParent(), nullptr);
    int glows = 0;
    for (engine::Node* child : hero->getChildren()) glows += child == hero->protectSprite;
    // If the first glow were left attached, this would be 3.
    EXPECT_EQ(hero->getChildrenCount(), 2u) << "the skeleton and one shield glow";
    EXPECT_EQ(glows, 1);
    // 30 seconds at 60 frames each, plus one frame in case rounding leaves a sliver of time on the
    // countdown.
    d.step(30 * 60 + 1);
    EXPECT_FALSE(hero->isPitfallProtect);
    EXPECT_EQ(hero->protectSprite, nullptr);
}
