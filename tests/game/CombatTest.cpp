// Combat on the real game: the attacking enemies and their shots on the flat test level (no
// enemies of its own), with the hero standing on the ground. Far attackers shoot only within
// range and facing the hero, bullets and missiles fly, hit and explode by their rules, the hidden
// near attackers show themselves, the self-destroying kinds vanish quietly, the flying attacker
// aims at the hero, and a skeleton without its attack pieces is survived. The trace of a whole
// headless run closes the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Ref.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/EnemyAttackBase.h"
#include "game/actors/EnemyIdleNearAttack.h"
#include "game/actors/Hero.h"
#include "game/actors/projectiles/ProjectileLineSpine.h"
#include "game/data/CSVReader.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelTrace.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/LogCapture.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;

namespace {

// The flat test level with the hero at rest on its floor, which runs some 1500 points to the
// right of the hero.
struct Arena {
    GameDriver d;
    GameLayer* g = nullptr;
    Hero* hero = nullptr;
    Vec2 h;  // where the hero stands

    // The hero pointer stays null when the level can't be entered. A constructor can't hold a
    // fatal gtest assertion, so the tests that build an Arena assert ready() before they use it.
    Arena() {
        CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
        g = testsupport::enterTestLevel(d, "t_flat");
        if (!g || !(hero = g->getMyHero())) return;
        // The position is read after the hero has landed and stopped sliding, because the spawn
        // and shot offsets in the tests are measured from it.
        d.stepUntil([&] { return hero->isOnGround && hero->velocity.x == 0; }, 300);
        d.step(5);
        h = hero->getPosition();
    }
    bool ready() const { return hero && hero->isOnGround; }

    // Adds an enemy at an offset from the hero's resting place; from and to are offsets as well.
    // Leaving both at zero means no path, and the two ends then collapse onto the spawn point. The
    // result is null when the enemy built isn't an EnemyAttackBase, so callers assert it. Callers
    // that pass a path set the position themselves afterwards.
    EnemyAttackBase* spawn(BaseArmatureType type, GameObjectAIType ai, const Vec2& offset, float range, float interval,
                           Vec2 speed = Vec2(), DirectionType dir = Direction_Left, Vec2 from = Vec2(),
                           Vec2 to = Vec2()) {
        const Vec2 at = h + offset;
        if (from == Vec2() && to == Vec2()) from = to = at;
        else from = h + from, to = h + to;
        return dynamic_cast<EnemyAttackBase*>(g->addEnemy(type, ai, 3, range, interval, at, from, to, speed, dir));
    }
    // Takes an enemy out of the way of the next case, quietly.
    void retire(BaseArmature* e) {
        // The pointer may dangle after the two steps unless the caller holds a reference. Shots in
        // flight are ended too, so that none of them reaches the next case.
        e->setVisible(false);
        e->hp = -100;
        e->damages = 0;
        for (auto& p : g->projectiles) p->isDead = true;
        d.step(2);
    }
    // Until the hero's invincibility after a hit has run out.
    bool vulnerable() {
        return d.stepUntil([&] { return !hero->isInvincible && !hero->isHurting; }, 200);
    }
    // Compares addresses without touching the enemy, so it can be asked about one that has already
    // left the list.
    bool alive(BaseArmature* e) const {
        return std::any_of(g->enemies.begin(), g->enemies.end(), [e](const auto& x) { return x.get() == e; });
    }
    // Steps `frames` frames and collects every shot seen in flight, kept alive for inspection.
    std::vector<engine::RefPtr<ProjectileBase>> watchShots(int frames) {
        // Holding a reference keeps a shot readable after the level drops it, and also keeps its
        // address from being reused, which the comparison by pointer relies on. Shots already in
        // flight at the call are collected too, while one that is added and removed within a
        // single step goes unseen.
        std::vector<engine::RefPtr<ProjectileBase>> seen;
        for (int i = 0; i < frames; ++i) {
            d.step();
            for (auto& p : g->projectiles)
                if (std::none_of(seen.begin(), seen.end(), [&](const auto& q) { return q.get() == p.get(); }))
                    seen.push_back(p);
        }
        return seen;
    }
    // Calls the level directly, so no enemy is needed. The count before and after tells whether
    // anything was built; null means it wasn't. The list owns the result, so a test that steps
    // past the shot's death must hold its own reference.
    ProjectileBase* shoot(BaseArmatureType from, ProjectileType type, const Vec2& at, const Vec2& v, bool through) {
        const size_t n = g->projectiles.size();
        g->addProjectile(from, type, at, v, through);
        return g->projectiles.size() > n ? g->projectiles.back().get() : nullptr;
    }
};

}  // namespace

TEST(FarAttackers, ShootOnlyWithinRangeFacingTheHeroAndTheBombManOnlyOnHisFloor) {
    Arena a;
    ASSERT_TRUE(a.ready());
    a.hero->isInvincible = true;  // shots still end on the hero; nothing ends the level
    struct Case {
        const char* what;
        BaseArmatureType type;
        GameObjectAIType ai;
        Vec2 offset;
        DirectionType dir;
        bool fires;
        ProjectileType shot;
    };
    // The cases come in pairs around a limit. At range 300, a distance of 300 gives no shot and
    // 299 does. The enemy at 299 starts with its back to the hero, so it also has to turn. The
    // bomb man at (200, 128) is about 237 from the hero, well inside the range, so it is the
    // height alone that silences him there, and one point less lets him throw.
    const Case cases[] = {
        {"idle, hero exactly at the range",
         Robot_Warrior,
         Enemy_Ai_Idle_Far_Attack,
         {300, 0},
         Direction_Left,
         false,
         Projectile_Bullet},
        {"idle, hero just inside the range",
         Robot_Warrior,
         Enemy_Ai_Idle_Far_Attack,
         {299, 0},
         Direction_Right,
         true,
         Projectile_Bullet},
        {"patrol, walking away from the hero",
         Robot_Warrior,
         Enemy_Ai_Patrol_And_Far_Attack,
         {150, 0},
         Direction_Right,
         false,
         Projectile_Bullet},
        {"patrol, walking towards the hero",
         Robot_Warrior,
         Enemy_Ai_Patrol_And_Far_Attack,
         {250, 0},
         Direction_Left,
         true,
         Projectile_Bullet},
        {"bomb man, hero 128 below",
         Bomb_Man,
         Enemy_Ai_Idle_Far_Attack,
         {200, 128},
         Direction_Left,
         false,
         Projectile_Bomb_Man_Bomb},
        {"bomb man, hero 127 below",
         Bomb_Man,
         Enemy_Ai_Idle_Far_Attack,
         {200, 127},
         Direction_Left,
         true,
         Projectile_Bomb_Man_Bomb},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const bool patrols = c.ai == Enemy_Ai_Patrol_And_Far_Attack;
        // Walkers get a path from 100 to 600. At 40 points a second they cover about 67 points in
        // the 100 watched frames, so neither reaches an end and turns round: the one from 150
        // keeps its back to the hero, the one from 250 keeps facing it.
        EnemyAttackBase* e = a.spawn(c.type, c.ai, c.offset, 300, 0.5f, patrols ? Vec2(40, 0) : Vec2(), c.dir,
                                     patrols ? Vec2(100, 0) : Vec2(), patrols ? Vec2(600, 0) : Vec2());
        ASSERT_NE(e, nullptr);
        // Puts the walker at the case's own distance on its path, since that distance decides the
        // outcome.
        if (patrols) e->setPosition(a.h + c.offset);
        engine::RefPtr<BaseArmature> keep(e);
        int fired = 0;
        // In the silent cases this body doesn't run; the count below is what judges them.
        for (const auto& p : a.watchShots(100)) {
            EXPECT_EQ(p->myProjectileType, c.shot);
            EXPECT_EQ(p->shooterType, c.type);
            EXPECT_FALSE(p->isThrough);
            ++fired;
        }
        EXPECT_EQ(fired > 0, c.fires) << fired << " shots";
        a.retire(e);
    }
}

TEST(FarAttackers, ABulletHurtsTheHeroOnceAndDiesOnIt) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // Placed to the right of the hero but facing right, so it must turn before it can fire.
    EnemyAttackBase* e = a.spawn(Robot_Warrior, Enemy_Ai_Idle_Far_Attack, {250, 0}, 400, 0.2f, {}, Direction_Right);
    ASSERT_NE(e, nullptr);
    const int hp = a.hero->hp;
    ASSERT_TRUE(a.d.stepUntil([&] { return !a.g->projectiles.empty(); }, 120));
    // Without this, the interval of 0.2 seconds would bring more bullets, and the loss of exactly
    // one point below would prove nothing about a single shot.
    e->attackInterval = 1e9f;  // one shot only
    engine::RefPtr<ProjectileBase> shot = a.g->projectiles.front();
    EXPECT_TRUE(e->isFaceLeft()) << "it turned to the hero on its left";
    EXPECT_LT(shot->getSpeed().x, 0);
    EXPECT_TRUE(shot->isFlippedX()) << "drawn facing its flight";
    ASSERT_TRUE(a.d.stepUntil([&] { return shot->isDead; }, 120));
    // Leaves time for a second hit from the same bullet to show, and for the level to drop the
    // dead bullet from its list.
    a.d.step(60);
    EXPECT_EQ(a.hero->hp, hp - 1);
    EXPECT_TRUE(a.g->projectiles.empty());
}

TEST(Projectiles, FacingFollowsTheVelocity) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // Rotation is the negated angle of the velocity in degrees: straight up gives -90, and (3, 4)
    // gives -atan2(4, 3), about -53.13. Flight to the left is the exception: it is drawn by
    // mirroring, with the rotation left at 0 instead of 180.
    struct Case {
        Vec2 v;
        int dir;
        bool flipped;
        float rotation;
    } cases[] = {
        {{400, 0}, Direction_Right, false, 0},
        {{-400, 0}, Direction_Left, true, 0},
        {{0, 400}, Direction_Up, false, -90},
        {{0, -400}, Direction_Down, false, 90},
        {{3, 4}, ProjectileBase::kSlanted, false, -53.13f},
    };
    for (const Case& c : cases) {
        // Facing is set on creation, so no frame is stepped here and the raw pointer stays good
        // through the checks.
        ProjectileBase* p = a.shoot(Robot_Warrior, Projectile_Bullet, a.h + Vec2(0, 300), c.v, true);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->getMyDirection(), c.dir);
        EXPECT_EQ(p->isFlippedX(), c.flipped);
        EXPECT_NEAR(p->getRotation(), c.rotation, 0.01f);
        p->isDead = true;
    }
}

TEST(Projectiles, TilesStopABulletButNotAThroughShotWhichEndsOutsideTheMap) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // Both shots share the start and the velocity, so the through flag is the sole difference. At
    // 400 points a second, about 6.7 a frame, the drop of 100 to the floor takes some 15 frames,
    // well under the limit of 60.
    const Vec2 from = a.h + Vec2(300, 100), down(0, -400);
    engine::RefPtr<ProjectileBase> solid = a.shoot(Robot_Warrior, Projectile_Bullet, from, down, false);
    engine::RefPtr<ProjectileBase> through = a.shoot(Robot_Warrior, Projectile_Bullet, from, down, true);
    ASSERT_TRUE(solid && through);
    ASSERT_TRUE(a.d.stepUntil([&] { return solid->isDead; }, 60));
    EXPECT_GT(solid->getPositionY(), a.h.y - 32) << "stopped at the ground";
    EXPECT_FALSE(through->isDead);
    ASSERT_TRUE(a.d.stepUntil([&] { return through->isDead; }, 120));
    EXPECT_LT(through->getPositionY(), 0) << "it went on through the ground and out of the map";
}

TEST(Projectiles, TheBombManLobsOntoTheHeroEvenStraightBelow) {
    Arena a;
    ASSERT_TRUE(a.ready());
    a.hero->isInvincible = true;
    struct Case {
        const char* what;
        Vec2 from;  // thrower's muzzle, from the hero's feet
    } cases[] = {
        {"from the right", {260, 50}}, {"from the left, higher", {-90, 90}}, {"from straight above", {0.3f, 200}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The speed passed in gives the side to throw to; the bomb works out its own pace. From
        // 260 to the right it flies at about 260, not 240, and from 90 to the left at about 90, so
        // that each flight lasts one second. A horizontal distance under one point is widened to
        // one, which keeps the path solvable for the throw from 0.3 beside the hero.
        auto* bomb = dynamic_cast<ProjectileLineSpine*>(
            a.shoot(Bomb_Man, Projectile_Bomb_Man_Bomb, a.h + c.from, Vec2(c.from.x > 0 ? -240 : 240, 0), false));
        ASSERT_NE(bomb, nullptr);
        engine::RefPtr<ProjectileBase> keep(bomb);
        // The path runs through the hero's feet, and the bomb needs one second to get there.
        const double x2 = std::fabs(c.from.x) < 1 ? bomb->startPos.x + (c.from.x > 0 ? -1 : 1) : a.h.x;
        // The path is the parabola y = a*x*x + b*x + c in level coordinates, so putting in the
        // target's x must give the height of the hero's feet.
        EXPECT_NEAR(bomb->a * x2 * x2 + bomb->b * x2 + bomb->c, a.h.y, 0.5);
        EXPECT_NEAR(std::fabs(bomb->getSpeed().x), std::max(1.0, std::fabs(x2 - bomb->startPos.x)), 0.01);
        ASSERT_TRUE(a.d.stepUntil([&] { return bomb->isExploding; }, 90));
        EXPECT_NEAR(bomb->getPositionX(), a.h.x, 40) << "it explodes on the hero";
        ASSERT_TRUE(a.d.stepUntil([&] { return bomb->isDead; }, 120)) << "the explosion plays out";
        a.d.step(2);
    }
    // Equal heights: the path peaks midway, a third of the climb above them (300 to 400 / 3).
    auto* bomb = dynamic_cast<ProjectileLineSpine*>(
        a.shoot(Bomb_Man, Projectile_Bomb_Man_Bomb, a.h + Vec2(200, 0), Vec2(-240, 0), false));
    ASSERT_NE(bomb, nullptr);
    // The midpoint is 100 to the right of the hero because the throw starts at 200. The peak is
    // taken relative to the feet, which are level with the start here.
    const double mid = a.h.x + 100, peak = bomb->a * mid * mid + bomb->b * mid + bomb->c - a.h.y;
    EXPECT_GE(peak, 100 - 0.5);
    EXPECT_LT(peak, 400.0 / 3 + 0.5);
}

TEST(Projectiles, ABlastHurtsByItsBoxOnceWhileADirectHitDoesNotHurtTwice) {
    Arena a;
    ASSERT_TRUE(a.ready());
    const int hp = a.hero->hp;
    // A bomb that goes off on the ground next to the hero: no direct hit, the blast box reaches.
    auto* near = dynamic_cast<ProjectileLineSpine*>(
        a.shoot(Bomb_Man, Projectile_Bomb_Man_Bomb, a.h + Vec2(50, 40), Vec2(), false));
    ASSERT_NE(near, nullptr);
    engine::RefPtr<ProjectileBase> keep(near);
    // With no speed and a flat path at its own height, the bomb stays where it is, so the distance
    // to the hero can't change before the blast.
    near->setSpeed(Vec2());
    near->a = near->b = 0;
    near->c = near->getPositionY();
    const Rect body = a.hero->getBodyRect(BaseArmature::kBodyBox);
    // These two assertions prove the setup: the bodies are apart, so a loss of health can't come
    // from a direct hit, while the attack box does reach the hero.
    ASSERT_FALSE(near->getBodyRect(BaseArmature::kBodyBox).intersectsRect(body));
    ASSERT_TRUE(near->getBodyRect(BaseArmature::kAttackBox).intersectsRect(body));
    // Sets off the explosion by hand, since the resting bomb touches nothing that would do it.
    near->attack();
    ASSERT_TRUE(a.d.stepUntil([&] { return near->isDead; }, 120));
    a.d.step(2);
    EXPECT_EQ(a.hero->hp, hp - 1);
    // A direct hit explodes on the hero: one point, the blast finds it invincible.
    ASSERT_TRUE(a.vulnerable());
    auto* direct = dynamic_cast<ProjectileLineSpine*>(
        a.shoot(Bomber, Projectile_Bomber_Bomb, a.hero->getCenterPoint() + Vec2(0, 80), Vec2(0, -400), true));
    ASSERT_NE(direct, nullptr);
    engine::RefPtr<ProjectileBase> keep2(direct);
    ASSERT_TRUE(a.d.stepUntil([&] { return direct->isDead; }, 120));
    a.d.step(2);
    // Counted from the start of the test: one point for the first bomb's blast and one for the
    // direct hit. A blast that hurt on top of the hit would make it three.
    EXPECT_EQ(a.hero->hp, hp - 2);
}

TEST(Projectiles, AShotThatKillsTheHeroCountsTheBossKillOnlyForABossShooter) {
    struct Case {
        BaseArmatureType shooter;
        ProjectileType type;
        int counted;
    } cases[] = {{Computer, Projectile_Computer_Missile, 1},
                 {Spider, Projectile_Spider_Shot, 1},
                 {Robot_Warrior, Projectile_Bullet, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shooter);
        // Each case needs a fresh level, because the hero dies in it and the expected counts are
        // totals, not differences.
        Arena a;
        ASSERT_TRUE(a.ready());
        // One point left makes the first hit the deadly one, so the shooter of that shot decides
        // whether the kill counts.
        a.hero->hp = 1;
        engine::RefPtr<ProjectileBase> shot =
            a.shoot(c.shooter, c.type, a.hero->getCenterPoint() + Vec2(120, 0), Vec2(-400, 0), false);
        ASSERT_TRUE(shot);
        ASSERT_TRUE(a.d.stepUntil([&] { return a.hero->hp <= 0; }, 60));
        EXPECT_EQ(a.g->achievements.at("CJ11")->count, c.counted);
    }
}

TEST(Projectiles, TheBoomerangTurnsAtItsRangeComesHomeAndTheSwingKnocksItDown) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // High above the hero, so that the flight out and back doesn't meet it.
    const Vec2 start = a.h + Vec2(-100, 320);
    auto* star =
        dynamic_cast<ProjectileLineSpine*>(a.shoot(Sneak_Attack, Projectile_Sneak_Attack, start, Vec2(400, 0), false));
    ASSERT_NE(star, nullptr);
    engine::RefPtr<ProjectileBase> keep(star);
    float maxX = start.x;
    // The farthest point is noted before the death check, so the last frame counts as well. Going
    // 600 out and 600 back at 400 a second takes about 180 frames, inside the limit of 240.
    ASSERT_TRUE(a.d.stepUntil(
        [&] {
        maxX = std::max(maxX, star->getPositionX());
        return star->isDead;
        },
        240));
    // The turn is expected at exactly 600, with no overshoot by part of a frame's travel.
    EXPECT_FLOAT_EQ(maxX, start.x + 600);
    EXPECT_TRUE(star->isReturning);
    EXPECT_LE(star->getPositionX(), start.x);
    // It dies on the first frame at or past its start, so it may overrun by less than one frame of
    // flight, about 6.7 points.
    EXPECT_GT(star->getPositionX(), start.x - 400.0f / 60);

    // Hanging just in front of the hero, it is struck down by the swing, not thrown at the hero.
    const int hp = a.hero->hp;
    const Rect body = a.hero->getBodyRect(BaseArmature::kBodyBox);
    // The tiny speed leaves the shot all but still, yet gives it a direction, away from the hero.
    // Any contact must then come from the swing.
    auto* held = a.shoot(Sneak_Attack, Projectile_Sneak_Attack, Vec2(body.getMaxX() + 20, body.getMidY()),
                         Vec2(0.001f, 0), false);
    ASSERT_NE(held, nullptr);
    engine::RefPtr<ProjectileBase> keep2(held);
    a.hero->attack();
    ASSERT_TRUE(a.d.stepUntil([&] { return held->isDead; }, 60));
    EXPECT_EQ(a.hero->hp, hp);
}

TEST(NearAttackers, HiddenOnesShowThemselvesOnlyWithTheHeroNearInBothAxesThenStrike) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // The sneak attacker: range 200; hidden while the hero is farther in either axis.
    auto* sneak =
        dynamic_cast<EnemyIdleNearAttack*>(a.spawn(Sneak_Attack, Enemy_Ai_Idle_Near_Attack, {150, 210}, 200, 0.3f));
    ASSERT_NE(sneak, nullptr);
    EXPECT_FALSE(sneak->isVisible());
    a.d.step(40);
    EXPECT_FALSE(sneak->isVisible());
    EXPECT_FALSE(sneak->isRevealed);
    // Now both axes are within 200. One step is enough to mark it as revealed, but it turns
    // visible later, when its entrance animation says so.
    sneak->setPosition(a.h + Vec2(150, 20));
    a.d.step();
    EXPECT_TRUE(sneak->isRevealed);
    EXPECT_FALSE(sneak->isVisible()) << "it shows on its entrance's event";
    ASSERT_TRUE(a.d.stepUntil([&] { return sneak->isVisible(); }, 60));
    const auto shots = a.watchShots(90);
    ASSERT_FALSE(shots.empty());
    EXPECT_EQ(shots[0]->myProjectileType, Projectile_Sneak_Attack);
    EXPECT_LT(shots[0]->getSpeed().x, 0) << "thrown at the hero on its left";
    a.retire(sneak);
    ASSERT_TRUE(a.vulnerable());

    // The storm cloud strikes with its "Attack_Box": placed where its body floats just above the
    // hero's head, only the strike can hurt.
    auto* cloud = dynamic_cast<EnemyIdleNearAttack*>(a.spawn(Cirrus, Enemy_Ai_Idle_Near_Attack, {0, 0}, 120, 0.2f));
    ASSERT_NE(cloud, nullptr);
    // The body box must be up to date before its bottom edge is measured for the lift.
    cloud->refreshCurrentBodyRect();
    // The hero's height, less the offset of the cloud's bottom from its position, plus a gap of 2.
    // With made-up numbers: a hero 80 tall and a bottom 10 below the position give 80 + 10 + 2 =
    // 92, which leaves the bottom at 82, just over the head.
    const float lift = (a.hero->getTopY() - a.h.y) - (cloud->getBottomY() - cloud->getPositionY()) + 2;
    cloud->setPosition(a.h + Vec2(10, lift));
    cloud->localBodyRect = cloud->currentBodyRect = Rect::ZERO;
    ASSERT_LT(lift, 96);
    const int hp = a.hero->hp;
    // Damage is pending in damages as a negative number before it comes off hp. Adding the two
    // notices the strike at once, while the cloud is still in its attack state for the checks
    // below.
    ASSERT_TRUE(a.d.stepUntil([&] { return a.hero->hp + a.hero->damages < hp; }, 180));
    EXPECT_TRUE(cloud->isVisible());
    EXPECT_EQ(cloud->getActionState(), State_Attack);
    EXPECT_FALSE(
        cloud->getBodyRect(BaseArmature::kBodyBox).intersectsRect(a.hero->getBodyRect(BaseArmature::kBodyBox)));
}

TEST(NearAttackers, TheMineAndTheExplodingRobotGoOffOnceAndVanishWithoutBurstOrDrops) {
    Arena a;
    ASSERT_TRUE(a.ready());
    struct Case {
        const char* what;
        BaseArmatureType type;
        GameObjectAIType ai;
        Vec2 offset, speed, from, to;
    } cases[] = {
        {"the mine under the hero's feet", E_Trap, Enemy_Ai_Idle_Near_Attack, {0, 0}, {}, {}, {}},
        {"the robot walking up to the hero",
         E_Robot,
         Enemy_Ai_Patrol_And_Near_Attack,
         {160, 0},
         {60, 0},
         {40, 0},
         {400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The hero was hurt in the case before; waiting gives both cases the same start.
        ASSERT_TRUE(a.vulnerable());
        const size_t drops = a.g->propers.size();
        const int killed = a.g->killedEnemies;
        EnemyAttackBase* e = a.spawn(c.type, c.ai, c.offset, 60, 0.3f, c.speed, Direction_Left, c.from, c.to);
        ASSERT_NE(e, nullptr);
        if (c.ai == Enemy_Ai_Patrol_And_Near_Attack) e->setPosition(a.h + c.offset);
        // The enemy leaves the level during the wait, yet its health and parent are read
        // afterwards.
        engine::RefPtr<BaseArmature> keep(e);
        int attacks = 0;
        ActionState last = e->getActionState();
        ASSERT_TRUE(a.d.stepUntil(
            [&] {
            // Counts entries into the attack state, not frames spent in it: idle, attack, attack,
            // gone gives 1.
            attacks += e->getActionState() == State_Attack && last != State_Attack;
            last = e->getActionState();
            return !a.alive(e);
            },
            400));
        EXPECT_EQ(attacks, 1);
        EXPECT_EQ(e->hp, -100);
        EXPECT_EQ(e->getParent(), nullptr);
        EXPECT_EQ(a.g->killedEnemies, killed + 1);
        // Gives late coins time to appear before the drops are counted.
        a.d.step(30);
        EXPECT_EQ(a.g->propers.size(), drops) << "no coins";
    }
}

TEST(NearAttackers, APatrollingStrikerStopsForTheHeroInFrontAndWalksOnWhenItLeaves) {
    Arena a;
    ASSERT_TRUE(a.ready());
    a.hero->isInvincible = true;
    EnemyAttackBase* ogre =
        a.spawn(Ogre, Enemy_Ai_Patrol_And_Near_Attack, {200, 0}, 90, 0.4f, {60, 0}, Direction_Left, {40, 0}, {600, 0});
    ASSERT_NE(ogre, nullptr);
    ogre->setPosition(a.h + Vec2(200, 0));
    // 90 is the range given to the ogre, so this ends on the frame it comes within striking
    // distance. One further step lets it react before its place is noted.
    ASSERT_TRUE(a.d.stepUntil([&] { return ogre->getPositionX() - a.h.x <= 90; }, 200));
    a.d.step();
    const float stopped = ogre->getPositionX();
    bool struck = false;
    for (int i = 0; i < 90; ++i) {
        a.d.step();
        struck |= ogre->getActionState() == State_Attack;
    }
    EXPECT_FLOAT_EQ(ogre->getPositionX(), stopped);
    EXPECT_TRUE(struck);
    // The hero now behind it: it walks on.
    a.hero->setPosition(a.h + Vec2(300, 0));
    // Adds up the movement of each frame instead of comparing the two ends. The ogre is only some
    // 50 points from the left end of its path at 40 and may turn there: 50 left and 10 back is 60
    // walked but a net shift of just 40, which would fail the check.
    float walked = 0;
    for (int i = 0; i < 60; ++i) {
        const float x = ogre->getPositionX();
        a.d.step();
        walked += std::fabs(ogre->getPositionX() - x);
    }
    EXPECT_GT(walked, 40);
}

TEST(FlyingAttacker, WaitsBeyondAScreenClosesInAndDropsBombsAimedAtTheHeroCentre) {
    Arena a;
    ASSERT_TRUE(a.ready());
    a.hero->isInvincible = true;
    // Just over a screen's width away, where the bomber is expected to hang still; the position is
    // therefore compared exactly after a second.
    const Vec2 far = Vec2(a.g->visibleSize.width + 40, 100);
    EnemyAttackBase* idle = a.spawn(Bomber, Enemy_Ai_Fly_And_Follow_Far_Attack, far, 250, 0.3f, {120, 0});
    ASSERT_NE(idle, nullptr);
    a.d.step(60);
    EXPECT_EQ(idle->getPosition(), a.h + far);
    a.retire(idle);

    EnemyAttackBase* e = a.spawn(Bomber, Enemy_Ai_Fly_And_Follow_Far_Attack, {380, 150}, 250, 0.3f, {120, 0});
    ASSERT_NE(e, nullptr);
    ProjectileBase* bomb = nullptr;
    Vec2 aim;
    for (int i = 0; i < 400 && !bomb; ++i) {
        const size_t n = a.g->projectiles.size();
        a.d.step();
        // The hero's centre is taken in the same frame in which the bomb appears, since that is
        // the point it was aimed at.
        if (a.g->projectiles.size() > n) bomb = a.g->projectiles.back().get(), aim = a.hero->getCenterPoint();
    }
    ASSERT_NE(bomb, nullptr);
    EXPECT_LT(e->getPosition().distance(a.hero->getPosition()), 250 + 1) << "it closed in";
    EXPECT_GE(e->getPositionY(), a.hero->getPositionY() + 96);
    EXPECT_EQ(bomb->myProjectileType, Projectile_Bomber_Bomb);
    EXPECT_TRUE(bomb->isThrough);
    // Shot on the attack frame from the muzzle, before its first step of flight.
    const Vec2 want = (aim - (bomb->getPosition() - bomb->getSpeed() * GameDriver::kFrame)).getNormalized() * 400;
    // The expected aim is found by taking one frame of flight off the bomb's position to get back
    // to the muzzle, then pointing from there to the hero's centre at a speed of 400. The
    // tolerance of 2 allows for small differences in that reconstruction.
    EXPECT_NEAR(bomb->getSpeed().x, want.x, 2);
    EXPECT_NEAR(bomb->getSpeed().y, want.y, 2);
}

TEST(AttackersBadInput, ASkeletonWithoutItsAttackPiecesIsNamedAndTheEnemyStillPatrolsAndHurtsByContact) {
    Arena a;
    ASSERT_TRUE(a.ready());
    // Must exist before the skeleton is swapped, so that the message from initListener is caught.
    testsupport::LogCapture log;
    EnemyAttackBase* e = a.spawn(Robot_Warrior, Enemy_Ai_Patrol_And_Far_Attack, {200, 0}, 400, 0.1f, {80, 0},
                                 Direction_Left, {-200, 0}, {400, 0});
    ASSERT_NE(e, nullptr);
    e->setPosition(a.h + Vec2(200, 0));
    // The fixture skeleton has a "Body_Box" and an "Attack_Box" but no "attack" animation.
    e->skeleton->removeFromParent();
    e->skeleton = engine::SkeletonAnimation::createWithJsonFile(IRONLEAP_TEST_DATA "/actors/boxes.json",
                                                                IRONLEAP_TEST_DATA "/actors/boxes.atlas");
    ASSERT_NE(e->skeleton, nullptr);
    e->addChild(e->skeleton);
    // The boxes held so far were measured on the old skeleton; clearing them keeps its size from
    // being used for contact with the new one.
    e->localBodyRect = e->currentBodyRect = Rect::ZERO;
    // Runs the attack setup again on the new skeleton, which is where the absent animation has to
    // be noticed and reported.
    e->initListener();
    // One line must name both the armature and the animation. Exactly one is expected, so silence
    // and repeated messages both fail.
    const int named = static_cast<int>(std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
        return l.find("armature type 2 (Robot_Warrior)") != std::string::npos &&
               l.find("\"attack\"") != std::string::npos;
    }));
    EXPECT_EQ(named, 1) << log.all();
    const int hp = a.hero->hp;
    const float x0 = e->getPositionX();
    // Starting 200 away at 80 points a second, it can cover 400 in 300 frames, enough to reach the
    // hero. With no shot and no attack state, as checked below, the loss of health is down to
    // contact.
    ASSERT_TRUE(a.d.stepUntil([&] { return a.hero->hp < hp; }, 300)) << "it walked into the hero";
    EXPECT_LT(e->getPositionX(), x0);
    EXPECT_TRUE(a.g->projectiles.empty());
    EXPECT_NE(e->getActionState(), State_Attack);

    // A shot of an unknown kind builds nothing and says so once.
    const size_t before = log.lines.size();
    // The cast makes a kind that the level has no projectile for. It must be refused with a single
    // log line and nothing added to the list.
    a.g->addProjectile(Robot_Warrior, static_cast<ProjectileType>(6), a.h + Vec2(100, 50), Vec2(-400, 0), false);
    EXPECT_TRUE(a.g->projectiles.empty());
    EXPECT_EQ(log.lines.size(), before + 1);
}

TEST(Trace, AHeadlessRunWritesTheHeaderAndOneLinePerLevelFrameWithItsShots) {
    testsupport::TempDir t;
    const std::string trace = t / "run.tsv";
    // Level 1-6 opens with a standing shooter a few steps to the right of the start.
    testsupport::writeFile(t / "walk.script", "0 press right\n");
    // Holding right from frame 0 walks the hero towards the shooter, so that shots occur within
    // the 400 frames.
    auto r = testsupport::runIronleap({"--headless", "--no-render", "--save", t / "save", "--level", "1-6", "--frames",
                                       "400", "--script", t / "walk.script", "--trace", trace});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<std::string> lines = testsupport::readLines(trace);
    ASSERT_GT(lines.size(), 2u);
    EXPECT_EQ(lines[0], LevelTrace::header());
    // The check against header() would still pass if the columns were renamed or reordered there;
    // the literal prefix pins the first eight, including the projectiles column that is read by
    // index below. rfind with position 0 tests for a prefix.
    EXPECT_EQ(lines[0].rfind("frame\thero_x\thero_y\thero_hp\thero_state\tenemies\tprojectiles\tplatforms", 0), 0u);
    int shotFrames = 0;
    for (size_t i = 1; i < lines.size(); ++i) {
        std::vector<std::string> cols;
        size_t s = 0;
        // Splits by hand so that empty columns still count. The last column has no tab after it
        // and is added after the loop; 11 columns therefore mean 10 tabs.
        for (size_t tab; (tab = lines[i].find('\t', s)) != std::string::npos; s = tab + 1)
            cols.push_back(lines[i].substr(s, tab - s));
        cols.push_back(lines[i].substr(s));
        ASSERT_EQ(cols.size(), 11u) << lines[i];
        EXPECT_EQ(std::stol(cols[0]), static_cast<long>(i - 1));
        shotFrames += std::stoi(cols[6]) > 0;
    }
    EXPECT_GT(shotFrames, 0) << "the shooter's bullets show in the projectiles column";

    // The directory doesn't exist, so the trace can't be opened. No frame limit is given either:
    // the program has to stop by itself with status 2 and name the option at fault.
    auto bad = testsupport::runIronleap({"--no-render", "--trace", t / "no/such/dir/x.tsv"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("--trace"), std::string::npos);
}
