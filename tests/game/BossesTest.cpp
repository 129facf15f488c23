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
#include "game/data/CSVReader.h"
#include "game/hazards/Pitfall.h"
#include "game/hazards/platforms/PlatformBase.h"
#include "game/level/GameLayer.h"
#include "game/world/GameMap.h"
#include "game/world/MapUtil.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/LogCapture.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;

namespace {

void placeHero(Hero* hero, const Vec2& p) {
    hero->setPosition(p);
    hero->nextPosition = hero->lastPosition = p;
    hero->velocity = Vec2();
    hero->refreshCurrentBodyRect();
}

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
    const Case cases[] = {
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

        // The approach: the hero comes to stand a little in front of it.
        boss->refreshCurrentBodyRect();
        const Rect body = boss->getBodyRect("Body_Box");
        const Vec2 near(body.getMinX() - 120, boss->getPositionY());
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
