// The boss gate, headless in the real level scene: a small map with the ogre chieftain in front
// of a gate and the exit beyond it. While the boss lives the gate is a wall the hero runs into;
// once his swings finish the boss it lifts for a moment and then lets him through to the exit. A
// gate in a level without a boss is a linter error, as it would never open.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "devtools/lint/LevelLint.h"
#include "engine/tilemap/TMXLayer.h"
#include "game/actors/Hero.h"
#include "game/data/CSVReader.h"
#include "game/hazards/BossGate.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Rect;
using engine::Vec2;
using testsupport::GameDriver;
using testsupport::placeHero;

namespace {

BossGate* findGate(GameLayer* g) {
    for (auto& p : g->pitfalls)
        if (auto* gate = dynamic_cast<BossGate*>(p.get())) return gate;
    return nullptr;
}

BaseArmature* findBoss(GameLayer* g) {
    for (auto& e : g->enemies)
        if (e->getMyGameObjectAIType() == Enemy_Ai_Boss_Orc) return e.get();
    return nullptr;
}

bool alive(GameLayer* g, BaseArmature* e) {
    return std::any_of(g->enemies.begin(), g->enemies.end(), [e](const auto& x) { return x.get() == e && x->hp > 0; });
}

// The gate's bottom tile in the map's solid layer (0: gone).
uint32_t gateTile(GameLayer* g, const BossGate* gate) {
    const Rect r = gate->mapRect;
    const float rows = g->gameMap->mapSize.height, tile = g->gameMap->tileSize.height;
    const Vec2 cell(std::floor((r.getMinX() + 1) / tile), rows - 1 - std::floor((r.getMinY() + 1) / tile));
    return g->gameMap->mapLayer->getTileGIDAt(cell);
}

}  // namespace

TEST(BossGate, StopsTheHeroWhileTheBossLivesAndOpensWhenItDies) {
    GameDriver d;
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");  // the hero's swing hurts by it
    GameLayer* g = testsupport::enterTestLevel(d, "t_gate");
    ASSERT_NE(g, nullptr);
    Hero* hero = g->getMyHero();
    BossGate* gate = findGate(g);
    BaseArmature* boss = findBoss(g);
    ASSERT_TRUE(hero && gate && boss && g->passPitfall && g->hud);
    const Rect wall = gate->mapRect;
    EXPECT_GE(wall.size.height, 10 * 32.0f) << "the gate reaches up to the frame: no jump clears it";
    EXPECT_NE(gateTile(g, gate), 0u);

    // Past the boss, running and jumping at the gate: he stays on this side of it.
    placeHero(hero, {wall.getMinX() - 150, wall.getMinY() + 1});
    g->hud->pressControl(HudLayer::Control::Right);
    for (int i = 0; i < 240; ++i) {
        hero->hp = hero->maxHp;
        if (i % 60 == 0) g->hud->pressControl(HudLayer::Control::Jump);
        if (i % 60 == 30) g->hud->releaseControl(HudLayer::Control::Jump);
        d.step();
        ASSERT_LT(hero->getPositionX(), wall.getMinX()) << "frame " << i;
    }
    EXPECT_GT(hero->getPositionX(), wall.getMinX() - 64) << "he ran up against it";
    g->hud->releaseControl(HudLayer::Control::Right);
    g->hud->releaseControl(HudLayer::Control::Jump);
    EXPECT_FALSE(gate->isOpening());
    EXPECT_FALSE(g->isWin);

    // The hero's swings finish the boss.
    boss->hp = 1;
    for (int i = 0; i < 600 && alive(g, boss); ++i) {
        hero->hp = hero->maxHp;
        boss->refreshCurrentBodyRect();
        const Rect body = boss->getBodyRect("Body_Box");
        placeHero(hero, {body.getMinX() - 15, body.getMinY()});
        hero->faceTo(Direction_Right);
        if (hero->getActionState() != State_Attack) hero->attack();
        d.step();
    }
    ASSERT_FALSE(alive(g, boss));

    // It lifts: still a wall while it does, then its tiles are gone.
    ASSERT_TRUE(d.stepUntil([&] { return gate->isOpening(); }, 5));
    EXPECT_FALSE(gate->isOpen());
    EXPECT_NE(gateTile(g, gate), 0u);
    EXPECT_TRUE(d.stepUntil([&] { return gate->isOpen(); }, static_cast<int>(BossGate::kOpenSeconds * 60) + 2));
    EXPECT_EQ(gateTile(g, gate), 0u);

    // And he runs through to the exit.
    placeHero(hero, {wall.getMinX() - 150, wall.getMinY() + 1});
    g->hud->pressControl(HudLayer::Control::Right);
    EXPECT_TRUE(d.stepUntil([&] { return g->isWin; }, 600));
    EXPECT_GT(hero->getPositionX(), wall.getMaxX());
}

TEST(BossGate, TheLinterCallsAGateWithoutABossAnError) {
    GameDriver d;  // the resource tree the linter reads its tables from
    struct Case {
        const char* map;
        bool error;
    };
    for (const Case c : {Case{"t_gate", false}, Case{"t_gate_no_boss", true}}) {
        SCOPED_TRACE(c.map);
        const std::string path = std::string(IRONLEAP_TEST_LEVELS) + "/maps/" + c.map + ".tmx";
        std::string gateLines;
        for (const LintProblem& p : LevelLint::lintMap(path, c.map))
            if (p.text.find("Boss_Gate") != std::string::npos) gateLines += (p.error ? "error " : "warning ") + p.text;
        if (c.error) EXPECT_NE(gateLines.find("error"), std::string::npos) << gateLines;
        else EXPECT_EQ(gateLines, "");
    }
}
