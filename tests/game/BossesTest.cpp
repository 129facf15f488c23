// The five bosses on their own levels, headless: each one appears, fights the way it should within
// its first seconds of the hero coming close, takes the hero's swings, dies, and the level can then
// be finished. Then the spider's cap on its robots, the computer's timetable of waves and its lift,
// the laser guardian's beam, and bosses on a map or skeleton that lacks what they need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/EnemyPatrolAndNearAttack.h"
#include "game/actors/Hero.h"
#include "game/actors/bosses/EnemyBoss1.h"
#include "game/actors/bosses/EnemyBossComputer.h"
#include "game/actors/bosses/EnemyBossSpider.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/Pitfall.h"
#include "game/core/PlatformBase.h"
#include "game/data/CSVReader.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/LogCapture.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;
using testsupport::placeHero;

namespace {

BaseArmature* findBoss(GameLayer* g, GameObjectAIType ai) {
    for (auto& e : g->enemies)
        if (e->getMyGameObjectAIType() == ai) return e.get();
    return nullptr;
}

bool alive(GameLayer* g, BaseArmature* e) {
    return std::any_of(g->enemies.begin(), g->enemies.end(), [e](const auto& x) { return x.get() == e; });
}

int count(GameLayer* g, const char* achievement) { return g->achievements.at(achievement)->count; }

std::string animationOf(BaseArmature* e) {
    engine::skel::TrackEntry* t = e->skeleton ? e->skeleton->getCurrent(0) : nullptr;
    return t && t->getAnimation() ? t->getAnimation()->getName() : "";
}

// The level's own enemies other than the boss leave quietly, so that only the boss fights.
void clearOthers(GameDriver& d, GameLayer* g, BaseArmature* boss) {
    for (auto& e : g->enemies)
        if (e.get() != boss) {
            e->setVisible(false);
            e->hp = -100;
            e->damages = 0;
        }
    d.step(2);
}

// A level with its boss, the others gone and the hero kept alive by topping him up every frame.
struct BossLevel {
    GameDriver d;
    GameLayer* g = nullptr;
    Hero* hero = nullptr;
    engine::RefPtr<BaseArmature> boss;
    std::vector<ProjectileType> shotsSeen;  // kinds of shot seen in flight

    BossLevel(int chapter, int level, GameObjectAIType ai) {
        CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
        g = testsupport::enterLevel(d, chapter, level);
        if (!g || !(hero = g->getMyHero())) return;
        boss = findBoss(g, ai);
        if (boss) clearOthers(d, g, boss.get());
    }
    bool ready() const { return hero && boss; }
    // One frame; `before` runs first (placing the hero, say).
    void frame(const std::function<void()>& before = {}) {
        if (before) before();
        hero->hp = hero->maxHp;
        d.step();
        for (auto& p : g->projectiles)
            if (std::find(shotsSeen.begin(), shotsSeen.end(), p->myProjectileType) == shotsSeen.end())
                shotsSeen.push_back(p->myProjectileType);
    }
};

}  // namespace

TEST(Bosses, EachAppearsFightsTakesHitsDiesAndItsLevelCanBeFinished) {
    struct Case {
        const char* what;
        int chapter, level;
        GameObjectAIType ai;
        bool countsAsBoss;
        int seconds;  // to show its fight, from the hero's approach
        // Whether what it has done so far is its fight: the animations it has started, in order.
        std::function<bool(BossLevel&, const std::vector<std::string>&)> fought;
    };
    auto started = [](const std::vector<std::string>& anims, const char* name) {
        return static_cast<int>(std::count(anims.begin(), anims.end(), name));
    };
    auto shotOf = [](BossLevel& b, ProjectileType type) {
        return std::find(b.shotsSeen.begin(), b.shotsSeen.end(), type) != b.shotsSeen.end();
    };
    const Case cases[] =
        {
            {"orc: two strikes, then the leap", 1, 17, Enemy_Ai_Boss_Orc, true, 15,
             [&](BossLevel&, const std::vector<std::string>& a) {
        auto leap = std::find(a.begin(), a.end(), "skill");
        return leap != a.end() && std::count(a.begin(), leap, "attack") >= 2;
             }},
            {"spider: aimed shots, then robots or the rush", 2, 9, Enemy_Ai_Boss_Spider, true, 20,
             [&](BossLevel& b, const std::vector<std::string>&) {
        auto* s = static_cast<EnemyBossSpider*>(b.boss.get());
        return shotOf(b, Projectile_Spider_Shot) && (s->isRushing || b.g->summonedCount > 0);
             }},
               {"monster: wakes and strikes", 2, 17, Enemy_Ai_Boss_Monster, false, 10,
                [&](BossLevel&, const std::vector<std::string>& a) { return started(a, "attack") > 0; }},
               {"laser guardian: strikes and sweeps its beam", 3, 8, Enemy_Ai_Boss1, true, 12,
                [&](BossLevel& b, const std::vector<std::string>& a) {
        return started(a, "attack") > 0 && static_cast<EnemyBoss1*>(b.boss.get())->laser;
                }},
        {"computer: a missile at the hero", 3, 16, Enemy_Ai_Boss_Computer, true, 10,
         [&](BossLevel& b, const std::vector<std::string>&) { return shotOf(b, Projectile_Computer_Missile); }},
        };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BossLevel b(c.chapter, c.level, c.ai);
        ASSERT_TRUE(b.ready());
        BaseArmature* boss = b.boss.get();
        EXPECT_TRUE(boss->isVisible());
        EXPECT_GT(boss->hp, 0);

        // The approach: the hero comes to stand a little in front of it (under the winged monster,
        // which hovers over a rock island with the gorge on either side).
        boss->refreshCurrentBodyRect();
        const Rect body = boss->getBodyRect("Body_Box");
        const Vec2 near(c.ai == Enemy_Ai_Boss_Monster ? body.getMidX() : body.getMinX() - 120, boss->getPositionY());
        placeHero(b.hero, near);
        std::vector<std::string> anims;
        bool fought = false;
        for (int i = 0; i < c.seconds * 60 && !fought; ++i) {
            b.frame();
            const std::string now = animationOf(boss);
            if (!now.empty() && (anims.empty() || anims.back() != now)) anims.push_back(now);
            fought = c.fought(b, anims);
        }
        EXPECT_TRUE(fought);

        // The hero's swings from beside its body: they hurt it, and finish it once it is low.
        const int cj12 = count(b.g, "CJ12");
        const int hp0 = boss->hp;
        bool hurt = false;
        for (int i = 0; i < 60 * 30 && alive(b.g, boss); ++i) {
            b.frame([&] {
                const Rect r = boss->getBodyRect("Body_Box");
                placeHero(b.hero, {r.getMinX() - 15, r.getMinY()});
                b.hero->faceTo(Direction_Right);
                if (b.hero->getActionState() != State_Attack && !boss->isArmouredNow()) b.hero->attack();
            });
            if (!hurt && boss->hp < hp0) {
                hurt = true;
                boss->hp = 1;
            }
        }
        EXPECT_TRUE(hurt);
        EXPECT_FALSE(alive(b.g, boss));
        EXPECT_EQ(count(b.g, "CJ12") - cj12, c.countsAsBoss ? 1 : 0);

        // With the boss gone the way to the exit is open.
        ASSERT_NE(b.g->passPitfall, nullptr);
        const Rect exit = b.g->passPitfall->getBoundingBox();
        EXPECT_TRUE(b.d.stepUntil(
            [&] {
            placeHero(b.hero, {exit.getMidX(), exit.getMinY() + 2});
            return b.g->isWin;
            },
            120));
    }
}

TEST(Bosses, TheSpiderKeepsToTenRobotsCountsThemOffAndRushesEndToEndAndBack) {
    BossLevel b(2, 9, Enemy_Ai_Boss_Spider);
    ASSERT_TRUE(b.ready());
    auto* spider = static_cast<EnemyBossSpider*>(b.boss.get());
    auto robots = [&] {
        return static_cast<int>(std::count_if(b.g->enemies.begin(), b.g->enemies.end(), [](const auto& e) {
            auto* r = dynamic_cast<EnemyPatrolAndNearAttack*>(e.get());
            return r && r->isSummoned && r->hp > 0;
        }));
    };
    // The hero waits just outside its arena, within its reach but out of the robots' way, so that
    // the robots pile up.
    testsupport::LogCapture log;
    const Vec2 post(std::min(spider->startPos.x, spider->endPos.x) - 300, spider->getPositionY());
    int most = 0, rushes = 0;
    bool wasRushing = false;
    for (int i = 0; i < 60 * 120; ++i) {
        b.frame([&] { placeHero(b.hero, post); });
        most = std::max(most, robots());
        ASSERT_LE(robots(), EnemyBossSpider::kSummonCap);
        ASSERT_EQ(b.g->summonedCount, robots());
        rushes += spider->isRushing && !wasRushing;
        wasRushing = spider->isRushing;
        if (most == EnemyBossSpider::kSummonCap && rushes > 0 && log.contains("only runsh")) break;
    }
    EXPECT_EQ(most, EnemyBossSpider::kSummonCap);
    EXPECT_TRUE(log.contains("only runsh")) << "at the cap a throw turns into a rush";

    // Robots that go lower the count; with nine out, a throw brings exactly one more.
    for (auto& e : b.g->enemies)
        if (e.get() != spider) e->hp = 0;
    b.d.step(3);
    EXPECT_EQ(b.g->summonedCount, 0);
    spider->createEnemies(9);
    b.d.step(3);
    ASSERT_EQ(b.g->summonedCount, 9);
    b.d.stepUntil([&] { return !spider->isRushing && spider->getActionState() != State_Attack; }, 600);
    spider->skillCreateEnemiesAni();
    EXPECT_TRUE(b.d.stepUntil([&] { return spider->getActionState() != State_Attack; }, 300));
    b.d.step(2);
    EXPECT_EQ(robots(), EnemyBossSpider::kSummonCap);

    // A rush from the middle of its range touches both ends and stops where it began.
    b.d.stepUntil([&] { return !spider->isRushing && spider->getActionState() != State_Attack; }, 600);
    const Vec2 middle((spider->startPos.x + spider->endPos.x) / 2, spider->getPositionY());
    spider->setPosition(middle);
    spider->skillRushAni();
    float lo = middle.x, hi = middle.x;
    for (int i = 0; i < 60 * 20 && spider->isRushing; ++i) {
        b.frame([&] { placeHero(b.hero, post); });
        lo = std::min(lo, spider->getPositionX());
        hi = std::max(hi, spider->getPositionX());
    }
    EXPECT_FALSE(spider->isRushing);
    EXPECT_EQ(spider->rushBounces, 2);
    EXPECT_FLOAT_EQ(lo, spider->startPos.x);
    EXPECT_FLOAT_EQ(hi, spider->endPos.x);
    EXPECT_FLOAT_EQ(spider->getPositionX(), middle.x);
}

TEST(Bosses, TheComputersWavesComeOnTheirTimesAndItsLiftCarriesTheHeroFloorToFloor) {
    BossLevel b(3, 16, Enemy_Ai_Boss_Computer);
    ASSERT_TRUE(b.ready());
    auto* boss = static_cast<EnemyBossComputer*>(b.boss.get());
    PlatformBase* lift = boss->platform.get();
    ASSERT_NE(lift, nullptr);
    EXPECT_FALSE(lift->isEnabled());
    GameMap* map = b.g->gameMap;
    auto floorY = [&](int row) {
        return MapUtil::tileCoordToPosition({26, float(row)}, map->mapSize, map->tileSize).y - 5;
    };
    const float start = lift->getPositionY();  // where the map puts it, on floor 1

    // Every row of the table as it comes due: when, what, where.
    struct Wave {
        int row;
        float at;  // the stand time it came at
        std::vector<BaseArmature*> enemies;
    };
    std::vector<Wave> waves;
    auto watch = [&](const std::function<void()>& before = {}) {
        const int row = boss->spawnIndex;
        const size_t n = b.g->enemies.size();
        b.frame(before);
        if (boss->spawnIndex == row) return;
        Wave w{row, boss->spawnTimer, {}};
        for (size_t i = n; i < b.g->enemies.size(); ++i) w.enemies.push_back(b.g->enemies[i].get());
        waves.push_back(w);
    };

    // The hero stays back in the corridor, out of its reach: no attacks, so no lift trips.
    const Vec2 corridor = b.hero->getPosition();
    for (int i = 0; i < 60 * 19; ++i) watch([&] { placeHero(b.hero, corridor); });
    ASSERT_EQ(waves.size(), 4u);
    struct Row {
        BaseArmatureType type;
        int tileA, tileB;
    };
    const Row floor1[] = {{Mouse, 3, 56}, {E_Robot, 3, 56}, {Robot_Warrior, 3, 56}, {Sneak_Attack, 7, 50}};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const Wave& w = waves[i];
        EXPECT_EQ(w.row, i);
        EXPECT_NEAR(w.at, EnemyBossComputer::times[i], 1.0f / 60 + 1e-4f);
        ASSERT_EQ(w.enemies.size(), 2u);
        for (BaseArmature* e : w.enemies) EXPECT_EQ(e->getMyBaseArmatureType(), floor1[i].type);
        const float half = w.enemies[0]->getBodyRect("Body_Box").size.width / 2;
        EXPECT_FLOAT_EQ(w.enemies[0]->startPos.x, floor1[i].tileA * 32 + half);
        EXPECT_FLOAT_EQ(w.enemies[1]->endPos.x, floor1[i].tileB * 32 - half);
        EXPECT_FLOAT_EQ(w.enemies[0]->startPos.y, floorY(52) + 5);
    }
    EXPECT_FLOAT_EQ(lift->getPositionY(), start);

    // On the lift, within its reach: three attacks, then up to floor 2 with the hero on board.
    const Rect top = lift->getBoundingBox();
    placeHero(b.hero, {top.getMidX() + 40, top.getMaxY()});
    int attacks = 0;
    bool attacking = false, movedEarly = false;
    for (int i = 0; i < 60 * 20 && attacks < 3; ++i) {
        watch();
        movedEarly |= lift->getPositionY() != start && attacks < 2;
        if (attacking && boss->getActionState() != State_Attack) ++attacks;
        attacking = boss->getActionState() == State_Attack;
    }
    EXPECT_EQ(attacks, 3);
    EXPECT_FALSE(movedEarly);
    EXPECT_TRUE(boss->isPlatformMoving);
    const float y0 = lift->getPositionY();
    watch();
    EXPECT_NEAR(lift->getPositionY() - y0, 2.0f, 0.01f);  // 120 points a second
    for (int i = 0; i < 60 * 8 && boss->isPlatformMoving; ++i) watch();
    EXPECT_FALSE(boss->isPlatformMoving);
    EXPECT_FLOAT_EQ(lift->getPositionY(), floorY(35));
    EXPECT_NEAR(b.hero->getPositionY(), lift->getBoundingBox().getMaxY(), 1.0f) << "the hero rode up with it";
    EXPECT_NEAR(boss->getPositionY(), lift->getPositionY() + lift->getMapRect().size.height - 5, 0.01f);

    // The next rows come due by the stand time on the new floor, lowered by five.
    const size_t before = waves.size();
    for (int i = 0; i < 60 * 3; ++i) watch([&] { placeHero(b.hero, corridor); });
    ASSERT_GE(waves.size(), before + 2);
    for (size_t i = before; i < before + 2; ++i) {
        EXPECT_EQ(waves[i].row, static_cast<int>(i));
        EXPECT_NEAR(waves[i].at, EnemyBossComputer::times[i], 1.0f / 60 + 1e-4f);
        ASSERT_EQ(waves[i].enemies.size(), 2u);
        EXPECT_FLOAT_EQ(waves[i].enemies[0]->startPos.y, floorY(35));
    }

    // Gone, it leaves its lift where it stopped, disabled.
    const Vec2 at = lift->getPosition();
    boss->hp = 0;
    b.d.step(60);
    EXPECT_FALSE(alive(b.g, boss));
    EXPECT_EQ(lift->getPosition(), at);
    EXPECT_FALSE(lift->isEnabled());
}

TEST(Bosses, TheLaserBeamHurtsOnlyWhereItIsAndGoesWithTheGuardian) {
    BossLevel b(3, 8, Enemy_Ai_Boss1);
    ASSERT_TRUE(b.ready());
    auto* boss = static_cast<EnemyBoss1*>(b.boss.get());
    boss->baseSpeed = boss->speed = Vec2();  // it stands, so that the hero's place is known
    const Vec2 foot = boss->getPosition();
    auto beamAngle = [&] { return engine::radToDeg((boss->laserEnd - boss->laser->getPosition()).getAngle()); };
    // Starts a sweep with the hero held at `spot` and returns the frames on which he was hurt.
    auto sweep = [&](const Vec2& spot, const std::function<void()>& during = {}) {
        std::vector<float> hits;  // the beam's height at the hero's x when he was hurt
        b.d.stepUntil([&] { return !boss->laser && boss->getActionState() != State_Attack && !b.hero->isInvincible; },
                      600);
        boss->skillTimer = EnemyBoss1::kSkillEvery;
        bool seen = false;
        for (int i = 0; i < 240 && (!seen || boss->laser); ++i) {
            placeHero(b.hero, spot);
            const int hp = b.hero->hp;
            b.d.step();
            if (!boss->laser) continue;
            if (!seen) {
                seen = true;
                EXPECT_EQ(boss->laser->getParent(), b.g->gameMap->tiledMap);
                EXPECT_EQ(boss->laser->getLocalZOrder(), 10000);
                EXPECT_NEAR(beamAngle(), boss->isFaceLeft() ? -120 : -60, 2.5);
            }
            // The picture and the line that hurts point the same way (the picture hangs down).
            EXPECT_NEAR(std::remainder(-90 - boss->laser->getRotation() - beamAngle(), 360.0f), 0, 0.05);
            if (b.hero->hp < hp) {
                const Vec2 from = boss->laser->getPosition();
                hits.push_back(from.y + (spot.x - from.x) * std::tan(engine::degToRad(beamAngle())));
            }
            b.hero->hp = b.hero->maxHp;
            if (during) during();
        }
        EXPECT_TRUE(seen);
        return hits;
    };
    const float heroH = b.hero->getBodyRect("Body_Box").size.height;
    // In front on the ground: one hit, when the beam crosses him.
    std::vector<float> hits = sweep(foot + Vec2(-400, 0));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_GT(hits[0], foot.y - 20);
    EXPECT_LT(hits[0], foot.y + heroH + 20);
    // Beyond its length, or high above it: never.
    EXPECT_TRUE(sweep(foot + Vec2(-1700, 0)).empty());
    EXPECT_TRUE(sweep(foot + Vec2(-60, 600)).empty());
    EXPECT_FALSE(boss->laser);

    // Killed mid-sweep, it takes its beam along.
    engine::RefPtr<engine::Sprite> beam;
    int frames = 0;
    sweep(foot + Vec2(-1700, 0), [&] {
        if (++frames == 20) {
            beam = boss->laser;
            boss->hp = 0;
        }
    });
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->getParent(), nullptr);
    EXPECT_FALSE(alive(b.g, boss));
}

// With the hero in reach, on either side, the guardian stands where it stopped, striking or
// waiting; once he is out of reach it walks after him again at its own speed.
TEST(Bosses, TheLaserGuardianStandsStillWhileTheHeroIsInReach) {
    BossLevel b(3, 8, Enemy_Ai_Boss1);
    ASSERT_TRUE(b.ready());
    auto* boss = static_cast<EnemyBoss1*>(b.boss.get());
    ASSERT_GT(boss->baseSpeed.x, 0);
    const Vec2 foot = boss->getPosition();
    const float reach = std::max(10.0f, boss->attackRange * 0.5f);
    for (const float side : {-1.0f, 1.0f}) {
        const Vec2 spot = foot + Vec2(side * (reach + b.hero->getBodyRect("Body_Box").size.width / 2), 0);
        b.frame([&] { placeHero(b.hero, spot); });
        const float x = boss->getPositionX();
        for (int i = 0; i < 180; ++i) {
            b.frame([&] { placeHero(b.hero, spot); });
            ASSERT_NEAR(boss->getPositionX(), x, 0.01f) << "side " << side << ", frame " << i;
        }
        boss->setPosition(foot);
    }
    // Far off, it follows at its own speed again.
    const Vec2 far = foot + Vec2(-boss->attackRange - 400, 0);
    b.d.stepUntil([&] { return boss->getActionState() != State_Attack && !boss->laser; }, 600);
    b.frame([&] { placeHero(b.hero, far); });
    const float x = boss->getPositionX();
    for (int i = 0; i < 10; ++i) b.frame([&] { placeHero(b.hero, far); });
    EXPECT_LT(boss->getPositionX(), x - 5);
}

TEST(BossesBadInput, AMapWithoutTheComputersHallOrABossWithoutItsBoxesIsNamedOnceAndTheLevelPlaysOn) {
    GameDriver d;
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
    GameLayer* g = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(g, nullptr);
    Hero* hero = g->getMyHero();
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround && hero->velocity.x == 0; }, 300));
    const Vec2 h = hero->getPosition();
    testsupport::LogCapture log;
    auto lines = [&](const char* text) {
        return std::count_if(log.lines.begin(), log.lines.end(),
                             [text](const std::string& l) { return l.find(text) != std::string::npos; });
    };

    // The computer on a small map with no lift: it says so once, skips each wave that would stand
    // outside the map with a line of its own, and keeps its place. (The hero is out of its reach:
    // its attacks would start lift trips, and a trip starts the timetable again.)
    BaseArmature* computer = g->addEnemy(Computer, Enemy_Ai_Boss_Computer, 100, 100, 1.0f, h + Vec2(300, 0),
                                         h + Vec2(300, 0), h + Vec2(300, 0), Vec2(), Direction_Left);
    ASSERT_NE(computer, nullptr);
    const Vec2 at = computer->getPosition();
    for (int i = 0; i < 60 * 19; ++i) {
        hero->hp = hero->maxHp;
        d.step();
    }
    EXPECT_EQ(lines("has no lift"), 1) << log.all();
    EXPECT_EQ(lines("lies outside the map"), 4) << log.all();  // the four waves of floor 1
    EXPECT_EQ(computer->getPosition(), at);
    EXPECT_EQ(g->enemies.size(), 1u);

    // Each boss on a skeleton without boxes or an attack: one line naming what it lacks, then it
    // stands there, harmless.
    computer->hp = 0;
    d.step(2);
    const struct {
        BaseArmatureType type;
        GameObjectAIType ai;
        const char* kind;
    } bosses[] = {{Orc_Boss, Enemy_Ai_Boss1, "EnemyBoss1"},
                  {Orc_Boss, Enemy_Ai_Boss_Orc, "EnemyBossOrc"},
                  {Monsters, Enemy_Ai_Boss_Monster, "EnemyBossMonster"},
                  {Spider, Enemy_Ai_Boss_Spider, "EnemyBossSpider"},
                  {Computer, Enemy_Ai_Boss_Computer, "EnemyBossComputer"}};
    for (const auto& c : bosses) {
        SCOPED_TRACE(c.kind);
        log.lines.clear();
        BaseArmature* boss = g->addEnemy(c.type, c.ai, 50, 300, 0.5f, h + Vec2(150, 0), h + Vec2(-100, 0),
                                         h + Vec2(600, 0), Vec2(100, 0), Direction_Left);
        ASSERT_NE(boss, nullptr);
        boss->setPosition(h + Vec2(150, 0));
        boss->skeleton->removeFromParent();
        boss->skeleton = engine::SkeletonAnimation::createWithJsonFile(IRONLEAP_TEST_DATA "/actors/bare.json",
                                                                       IRONLEAP_TEST_DATA "/actors/boxes.atlas");
        ASSERT_NE(boss->skeleton, nullptr);
        boss->addChild(boss->skeleton);
        boss->localBodyRect = boss->currentBodyRect = Rect::ZERO;
        static_cast<EnemyBase*>(boss)->initListener();
        ASSERT_EQ(log.lines.size(), 1u) << log.all();
        EXPECT_NE(log.lines[0].find(c.kind), std::string::npos);
        EXPECT_NE(log.lines[0].find("\"Body_Box\""), std::string::npos);
        EXPECT_NE(log.lines[0].find("it stands still"), std::string::npos);
        const Vec2 start = boss->getPosition();
        const int hp = hero->hp;
        d.step(180);
        EXPECT_EQ(boss->getPosition(), start);
        EXPECT_EQ(hero->hp, hp);
        EXPECT_TRUE(g->projectiles.empty());
        boss->hp = 0;
        d.step(2);
    }

    // The exit is still there to be reached.
    ASSERT_NE(g->passPitfall, nullptr);
    const Rect exit = g->passPitfall->getBoundingBox();
    EXPECT_TRUE(d.stepUntil(
        [&] {
        placeHero(hero, {exit.getMidX(), exit.getMinY() + 2});
        return g->isWin;
        },
        120));
}
