// What the player sees and hears of a blow, a landing and a boss, on the real game headless: the
// struck actor flashes and sparks fly, the picture kicks when the hero is hurt (drawn off its
// place only, and not at all with screen shake off), the hero lands with dust, a squash and a
// thud, a double jump leaves a trail, a boss's bar shows its hit points while it is awake, and a
// spill of coins chimes up a scale instead of a hundred times at once, and the menus' music fades
// into the chapter's.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/actors/Hero.h"
#include "game/audio/CoinCascade.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneTable.h"
#include "game/data/CSVReader.h"
#include "game/data/GameSettings.h"
#include "game/level/GameLayer.h"
#include "game/ui/BossHealthBar.h"
#include "game/world/GameMap.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using engine::Vec2;
using testsupport::GameDriver;

namespace {

int audioCount(const std::string& part) {
    const auto& log = engine::SimpleAudioEngine::getInstance()->getLog();
    return int(
        std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

// The flat test level with the hero standing on its floor.
struct Floor {
    GameDriver d;
    GameLayer* g = nullptr;
    Hero* hero = nullptr;

    Floor() {
        CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
        g = testsupport::enterTestLevel(d, "t_flat");
        if (!g || !(hero = g->getMyHero())) return;
        d.stepUntil([&] { return hero->isOnGround && hero->velocity.x == 0; }, 300);
        d.step(20);
    }
    bool ready() const { return hero && hero->isOnGround; }
    int onMap(const char* name) const {
        int n = 0;
        for (engine::Node* c : g->gameMap->getChildren()) n += c->getName() == name;
        return n;
    }
};

}  // namespace

TEST(Feel, ABlowFlashesSparksAndKicksOnlyThePictureAndNotWithShakeOff) {
    for (const bool shake : {true, false}) {
        SCOPED_TRACE(shake ? "shake on" : "shake off");
        Floor f;
        ASSERT_TRUE(f.ready());
        GameSettings::current().screenShake = shake;
        const Vec2 mapAt = f.g->gameMap->getPosition();
        f.hero->dealHurt(1);
        EXPECT_GT(f.hero->skeleton->getFlash(), 0.9f);
        EXPECT_GE(f.onMap("spark"), 4);
        bool kicked = false;
        for (int i = 0; i < 6; ++i) {
            f.d.step();
            const engine::AffineTransform& t = f.g->gameMap->getDrawTransform();
            kicked = kicked || t.tx != 0 || t.ty != 0;
            // The camera the simulation knows never moves for it.
            EXPECT_EQ(f.g->gameMap->getPosition(), mapAt);
        }
        EXPECT_EQ(kicked, shake);
        f.d.step(30);
        EXPECT_EQ(f.hero->skeleton->getFlash(), 0);
        EXPECT_EQ(f.g->gameMap->getDrawTransform().tx, 0);
        EXPECT_EQ(f.onMap("spark"), 0) << "the sparks are gone again";
    }
    GameSettings::current().screenShake = true;
}

TEST(Feel, ALandingRaisesDustSquashesAndThudsAndADoubleJumpLeavesATrail) {
    Floor f;
    ASSERT_TRUE(f.ready());
    auto* sound = engine::SimpleAudioEngine::getInstance();
    sound->clearLog();
    const int puffs = f.g->motionDust.puffsMade();
    f.hero->jump();
    bool squashed = false;
    bool left = false;
    for (int i = 0; i < 180 && !(left && f.hero->isOnGround); ++i) {
        f.d.step();
        left = left || !f.hero->isOnGround;
    }
    ASSERT_TRUE(left && f.hero->isOnGround);
    EXPECT_GT(f.g->motionDust.puffsMade(), puffs + 4);
    EXPECT_EQ(audioCount(MotionDust::kLandSound), 1);
    for (int i = 0; i < 3; ++i) {
        squashed = squashed || f.g->motionDust.squashY() < 0.95f;
        f.d.step();
    }
    EXPECT_TRUE(squashed);
    f.d.step(20);
    EXPECT_EQ(f.g->motionDust.squashY(), 1);
    EXPECT_EQ(f.hero->skeleton->getDrawTransform().d, 1);

    // The second jump: puffs follow him up while he is still in the air.
    f.hero->jump();
    f.d.step(5);
    f.d.stepUntil([&] { return f.hero->velocity.y <= 0; }, 120);
    const int beforeSecond = f.g->motionDust.puffsMade();
    f.hero->jump();
    f.d.step(12);
    EXPECT_FALSE(f.hero->isOnGround);
    EXPECT_GE(f.g->motionDust.puffsMade(), beforeSecond + 3);
}

TEST(Feel, ABossBarShowsTheAwakeBossesHitPointsAndNameAndGoesWhenItDies) {
    GameDriver d;
    CSVReader::Instance()->LoadCSV("weapons", "tables/weapons.csv");
    GameLayer* g = testsupport::enterLevel(d, 3, 8);
    ASSERT_NE(g, nullptr);
    BaseArmature* boss = nullptr;
    for (auto& e : g->enemies)
        if (e->getMyGameObjectAIType() == Enemy_Ai_Boss1) boss = e.get();
    ASSERT_NE(boss, nullptr);
    Hero* hero = g->getMyHero();
    d.step();
    EXPECT_FALSE(g->bossBar->isVisible()) << "far from the boss";
    testsupport::placeHero(hero, boss->getPosition() + Vec2(-300, 0));
    d.step(2);
    ASSERT_TRUE(g->bossBar->isVisible());
    EXPECT_FLOAT_EQ(g->bossBar->shown(), 1);
    boss->hp = boss->maxHp / 2;
    d.step();
    EXPECT_NEAR(g->bossBar->shown(), 0.5f, 0.5f / boss->maxHp + 1e-4f);
    EXPECT_EQ(std::string(BossHealthBar::nameOf(Enemy_Ai_Boss1)), "Laser Guardian");
    boss->hp = 0;
    d.step(2);
    EXPECT_FALSE(g->bossBar->isVisible());
    EXPECT_TRUE(g->hitFeedback.kick.running()) << "a boss's death shakes the picture";
}

TEST(Feel, CoinsPickedUpInARunChimeUpTheScaleThinnedOut) {
    CoinCascade c;
    struct Step {
        double at;
        const char* plays;  // "" when dropped
    } steps[] =
        {
            {0.0, "gold.wav"},    {0.01, ""},           {0.06, "gold_2.wav"},
            {0.07, ""},           {0.12, "gold_3.wav"}, {0.18, "gold_4.wav"},
            {0.24, "gold_5.wav"}, {0.30, "gold_6.wav"}, {0.36, "gold_6.wav"},  // the top of the run holds
            {0.9, "gold.wav"},                                                 // after a pause it starts again
        };
    for (const Step& s : steps) EXPECT_EQ(c.next(s.at), s.plays) << "at " << s.at;

    // A hundred coins in one frame play one chime.
    CoinCascade burst;
    int played = 0;
    for (int i = 0; i < 100; ++i) played += burst.next(1.0).empty() ? 0 : 1;
    EXPECT_EQ(played, 1);
}

// The title and the menus play their own loop, once however often the menus change; going into a
// level lets it fade away, and the chapter's loop takes over.
TEST(Feel, TheMenusLoopPlaysOnceAndFadesIntoTheChaptersMusic) {
    GameDriver d;
    auto* sound = engine::SimpleAudioEngine::getInstance();
    const std::string menuMusic = std::string("playBackgroundMusic ") + MyAudioManager::kMenuMusic + " loop=1";
    for (const char* screen : {"GameMainMenu", "GameWorldMenu", "GameMainMenu"}) {
        std::string error;
        ASSERT_TRUE(SceneTable::request(screen, error)) << error;
        d.run(SceneTable::takeRequested());
        d.step(3);
    }
    EXPECT_EQ(audioCount(menuMusic), 1);
    sound->clearLog();
    ASSERT_NE(testsupport::enterLevel(d, 1, 2), nullptr);
    const auto& log = sound->getLog();
    auto at = [&](const std::string& line) { return std::find(log.begin(), log.end(), line) - log.begin(); };
    const auto fade = at("fadeOutBackgroundMusic 500"), chapter = at("playBackgroundMusic audio/sence_m_1.mp3 loop=1");
    EXPECT_LT(fade, chapter);
    EXPECT_LT(chapter, std::ptrdiff_t(log.size()));
}
