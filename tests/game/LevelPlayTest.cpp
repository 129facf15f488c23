// The level scene on the real game and the real resource tree: scripted headless plays that win
// and lose, the result line and its hash, sub-stepped collisions, the clearing pass, stars, and the
// command-line side (--level, --script, --record, --hero, --weapon).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include <stdlib.h>
#include <unistd.h>

#include "engine/scene/Scene.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/core/KindTable.h"
#include "game/core/SceneFlow.h"
#include "game/core/StringToEnumUtil.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelScript.h"
#include "game/level/LevelSession.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::enterNextLevel;
using testsupport::GameDriver;
using testsupport::runIronleap;
using testsupport::TempDir;
using testsupport::writeFile;
namespace fs = std::filesystem;

namespace {
// A file in the test's directory, written when text is given.
std::string fileIn(const TempDir& t, const std::string& name, const std::string& text = "") {
    // With no text the path is returned and nothing is created, which is how a test names a
    // recording that the game itself will write.
    if (!text.empty()) writeFile(t / name, text);
    return t / name;
}

// Runs right from the start and presses jump every `period` frames, holding it `hold` frames.
std::string runAndJump(int frames, int period, int hold) {
    // Right is pressed at frame 0 and never released. With (3000, 60, 20) the jumps go down at 30,
    // 90, 150 and so on up to 2970, and come up 20 frames later, the last at 2990. Keep hold below
    // period, or a release would fall on or after the next press.
    std::ostringstream s;
    s << "0 press right\n";
    for (int f = 30; f < frames; f += period) s << f << " press jump\n" << f + hold << " release jump\n";
    return s.str();
}

// What one finished play reported. With ended false the other fields are just their defaults, so a
// test checks ended before it reads them.
struct Result {
    bool ended = false;
    int won = 0, stars = 0, coins = 0, chests = 0, lives = 0;
    long frames = 0;
    std::string hash, line;
};
Result parseResult(const std::string& out) {
    Result r;
    std::smatch m;
    // The pattern ends in the newline, so a line cut short does not match, and neither does
    // "result none". Stars and chests are one digit each, and the hash is exactly 16 lower-case
    // hex digits.
    static const std::regex full(
        "result won=([01]) stars=(\\d) coins=(\\d+) chests=(\\d) lives=(\\d+) frames=(\\d+) hash=([0-9a-f]{16})\n");
    if (std::regex_search(out, m, full)) {
        r.ended = true;
        r.won = std::stoi(m[1]);
        r.stars = std::stoi(m[2]);
        r.coins = std::stoi(m[3]);
        r.chests = std::stoi(m[4]);
        r.lives = std::stoi(m[5]);
        r.frames = std::stol(m[6]);
        r.hash = m[7];
        // The whole matched line is kept, so comparing two of these strings compares all the
        // fields and the hash at once.
        r.line = m[0];
    }
    return r;
}

// Arguments for a headless play of one level. Saves go under the test's own directory, so two runs
// with the same TempDir share a save unless it is removed between them. The 4000 frames leave room
// after a 3000-frame script, since the scenes before the level use up part of the budget.
std::vector<std::string> levelRun(const TempDir& t, const std::string& level, const std::string& script,
                                  const std::vector<std::string>& more = {}) {
    std::vector<std::string> args = {"--headless", "--no-render", "--save", t / "save", "--level",
                                     level,        "--script",    script,   "--frames", "4000"};
    args.insert(args.end(), more.begin(), more.end());
    return args;
}

// Boots the game in-process and plays into a level; the level scene, or null.
}  // namespace

TEST(LevelPlay, ScriptedRunThroughLevelOneOneReachesTheExitAndWins) {
    TempDir t;
    auto r = runIronleap(levelRun(t, "1-1", fileIn(t, "win.script", runAndJump(3000, 60, 20))));
    ASSERT_EQ(r.status, 0) << r.err;
    Result res = parseResult(r.out);
    // On failure the last 3000 characters of the error output are shown. The size is compared
    // first because the subtraction is unsigned and would wrap round for a shorter text.
    ASSERT_TRUE(res.ended) << r.out << r.err.substr(r.err.size() > 3000 ? r.err.size() - 3000 : 0);
    EXPECT_EQ(res.won, 1);
    EXPECT_GE(res.stars, 1);
    EXPECT_GT(res.coins, 0);
    EXPECT_EQ(res.lives, UserData::kMaxLife);  // a win takes no life
    EXPECT_NE(r.err.find("win addcoins"), std::string::npos);
}

TEST(LevelPlay, JumpingBlindlyIntoTheFirstPitOfLevelOneThreeLosesALife) {
    TempDir t;
    // Running right without ever jumping drops the hero into the death zone of the first pit.
    auto r = runIronleap(levelRun(t, "1-3", fileIn(t, "lose.script", "0 press right\n")));
    ASSERT_EQ(r.status, 0) << r.err;
    Result res = parseResult(r.out);
    ASSERT_TRUE(res.ended) << r.out;
    EXPECT_EQ(res.won, 0);
    // A lost play can still earn the star for three chests, but not those for winning and full
    // health, as hp is gone.
    EXPECT_LE(res.stars, 1);
    EXPECT_EQ(res.lives, UserData::kMaxLife - 1);
    EXPECT_NE(r.err.find("hero dead"), std::string::npos);
    EXPECT_NE(r.err.find("fail addcoins"), std::string::npos);
}

TEST(LevelPlay, SameSeedLevelAndScriptGiveTheSameHashAndARecordingReplaysIt) {
    TempDir t;
    std::string script = fileIn(t, "play.script", runAndJump(3000, 60, 20));
    std::string rec = fileIn(t, "rec.script");
    auto a = runIronleap(levelRun(t, "1-1", script, {"--seed", "42", "--record", rec}));
    // The save is removed before each further run, so nothing that one play stored, such as coins
    // or lives, can reach the next.
    fs::remove_all(t / "save");
    auto b = runIronleap(levelRun(t, "1-1", script, {"--seed", "42"}));
    fs::remove_all(t / "save");
    auto c = runIronleap(levelRun(t, "1-1", rec, {"--seed", "42"}));
    Result ra = parseResult(a.out), rb = parseResult(b.out), rc = parseResult(c.out);
    // Checking the first run is enough: a run without a result leaves an empty line, which cannot
    // equal the first one's.
    ASSERT_TRUE(ra.ended) << a.out << a.err;
    EXPECT_EQ(ra.line, rb.line);
    EXPECT_EQ(ra.line, rc.line) << "the recording did not replay the play";
}

// A play recorded in a window replays exactly headless: while recording, the window advances by
// whole frame intervals, not by the measured time (which differs on every machine and run).
TEST(LevelPlay, AWindowedRecordingReplaysExactlyHeadless) {
    TempDir t;
    std::string script = fileIn(t, "drive.script",
                                "0 press right\n40 press jump\n41 release jump\n"
                                "70 press attack\n71 release attack\n120 press jump\n121 release jump\n");
    std::string rec = fileIn(t, "window.rec");
    setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a real window loop, on a surface nobody sees
    // On the offscreen driver the steady-stepped window does not wait for real time between frames.
    auto w = runIronleap({"--save", t / "save", "--level", "1-3", "--script", script, "--record", rec, "--frames",
                          "760", "--seed", "5", "--window", "160x90"});
    // The variable is set just for the windowed run; the headless replay and later tests must not
    // inherit it.
    unsetenv("SDL_VIDEODRIVER");
    fs::remove_all(t / "save");
    // The same frame budget headless, so that both runs stop at the same point whatever happens.
    auto h = runIronleap({"--headless", "--no-render", "--save", t / "save", "--level", "1-3", "--script", rec,
                          "--frames", "760", "--seed", "5"});
    Result rw = parseResult(w.out), rh = parseResult(h.out);
    // Were neither run to end, two empty lines would compare equal and the test would pass without
    // proving anything.
    ASSERT_TRUE(rw.ended) << w.out << w.err;
    EXPECT_EQ(rw.line, rh.line);
}

// A wider view wakes traps and enemies farther away, so a recording names its view and replays in
// it whatever the default window; a window of another view is played with one warning line.
TEST(LevelPlay, ARecordingNamesItsViewAndReplaysInIt) {
    TempDir t;
    const std::string script = fileIn(t, "drive.script", runAndJump(2400, 60, 20));
    const std::string rec = fileIn(t, "phone.rec");
    auto phone = runIronleap(levelRun(t, "1-7", script, {"--window", "2340x1080", "--record", rec}));
    Result want = parseResult(phone.out);
    ASSERT_TRUE(want.ended) << phone.out << phone.err;
    std::ifstream in(rec);
    int views = 0;
    for (std::string line; std::getline(in, line);) views += line == "# view: 1404x648";
    EXPECT_EQ(views, 1) << "the recording names the level's view once";

    struct Case {
        std::vector<std::string> window;
        bool warns;
    } cases[] = {
        {{}, false},                         // the script's own view
        {{"--window", "2340x1080"}, false},  // a window that shows that view
        {{"--window", "568x320"}, true},     // 1136 x 640: another view
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window.empty() ? "no --window" : c.window[1]);
        fs::remove_all(t / "save");
        auto r = runIronleap(levelRun(t, "1-7", rec, c.window));
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string warning =
            "ironleap: warning: " + rec + " was made for a 1404x648 view; played in a 1136x640 view";
        EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warns) << r.err;
        if (!c.warns) {
            EXPECT_EQ(parseResult(r.out).line, want.line);
        }
    }
}

// A won play stores the chests it opened, and a later play of the level is without them: a
// script played on such a save says that its result is not the one a fresh save gives.
TEST(LevelPlay, AScriptOnASaveThatHoldsTheLevelsChestsWarns) {
    TempDir t;
    const std::string replay = std::string(IRONLEAP_REPLAY_DIR) + "/1-1.txt";
    auto fresh = runIronleap(levelRun(t, "1-1", replay));
    ASSERT_EQ(parseResult(fresh.out).chests, 3) << fresh.out;
    EXPECT_EQ(fresh.err.find("ironleap: warning"), std::string::npos) << fresh.err;
    auto again = runIronleap(levelRun(t, "1-1", replay));
    EXPECT_NE(again.err.find("ironleap: warning: the save already holds 3 of this level's gold chests"),
              std::string::npos)
        << again.err;
}

TEST(LevelPlay, FramesRunningOutPrintsResultNone) {
    TempDir t;
    auto r = runIronleap({"--headless", "--no-render", "--save", t / "save", "--level", "1-1", "--frames", "200"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::smatch m;
    // Group 1 is the start of the text or a newline, so the line must stand by itself; the frame
    // count is therefore group 2.
    ASSERT_TRUE(std::regex_search(r.out, m, std::regex("(^|\n)result none frames=(\\d+)\n"))) << r.out;
    long frames = std::stol(m[2]);
    EXPECT_GT(frames, 0);
    EXPECT_LT(frames, 200);  // the logo and the loading scene ran first
}

TEST(LevelPlay, BadLevelOrScriptStopsWithStatusTwoNamingTheProblem) {
    TempDir t;
    struct Case {
        std::vector<std::string> args;
        std::string mentions;
    } cases[] = {
        {{"--level", "4-1"}, "chapter 4"},
        {{"--level", "1-18"}, "levels 1 to 17"},
        {{"--level", "one"}, "C-L"},
        {{"--script", fileIn(t, "bad.script", "0 press right\n# ok\n12 press sideways\n")}, "bad.script:3:"},
        {{"--script", t / "missing.script"}, "cannot be read"},
        {{"--hero", "4"}, "0 to 3"},
        {{"--weapon", "8"}, "0 to 7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mentions);
        auto r = runIronleap(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    }
}

TEST(LevelScene, LongFramesAreSplitIntoCollisionSubSteps) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    struct Case {
        float dt;
        int steps;
    } cases[] = {{0.05f, 3}, {0.02f, 1}, {1 / 60.f, 1}, {0.021f, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dt);
        layer->checkCollsions(c.dt);
        EXPECT_EQ(layer->lastCollisionSubSteps, c.steps);
    }
}

TEST(LevelScene, ClearingRemovesAKilledEnemyAndACollectedDropInTheSameFrame) {
    GameDriver d;
    GameLayer* layer = enterNextLevel(d, 1, 2);
    ASSERT_NE(layer, nullptr);
    ASSERT_FALSE(layer->enemies.empty()) << "level 1-2 has enemies";
    engine::RefPtr<BaseArmature> enemy = layer->enemies.front();
    const size_t enemiesBefore = layer->enemies.size();
    enemy->hp = 0;
    // A coin dropped right on the hero is collected by the next frame's pickup pass.
    Hero* hero = layer->getMyHero();
    engine::RefPtr<Propers> coin = layer->addPropers(Gold, hero->getPosition());
    ASSERT_TRUE(coin);
    const int coinsBefore = layer->levelCoins;
    d.step();
    EXPECT_EQ(layer->enemies.size(), enemiesBefore - 1);
    EXPECT_EQ(layer->killedEnemies, 1);
    EXPECT_TRUE(layer->deadEnemies.empty());
    EXPECT_TRUE(coin->isDead);
    EXPECT_EQ(coin->getParent(), nullptr) << "destroyed by the clearing pass";
    EXPECT_TRUE(
        std::none_of(layer->propers.begin(), layer->propers.end(), [&](auto& p) { return p.get() == coin.get(); }));
    EXPECT_TRUE(layer->finishedPropers.empty());
    EXPECT_EQ(layer->levelCoins, coinsBefore + 1);
}

TEST(LevelScene, StarsCountTheWinTheThreeChestsAndFullHealth) {
    GameDriver d;
    GameLayer* layer = enterNextLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    Hero* hero = layer->getMyHero();
    struct Case {
        bool won;
        int chests;
        bool fullHp;
        int stars;
    } cases[] = {
        {true, 3, true, 3},  {true, 2, false, 1}, {false, 3, false, 1},
        {true, 3, false, 2}, {true, 0, true, 2},  {false, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.won << " " << c.chests << " " << c.fullHp);
        layer->isWin = c.won;
        layer->goldChestCount = c.chests;
        hero->hp = c.fullHp ? hero->maxHp : (c.won ? hero->maxHp - 1 : 0);
        EXPECT_EQ(layer->getStarCount(), c.stars);
    }
}

TEST(LevelScene, LosingAndWinningSettleCoinsByTheirRules) {
    struct Case {
        bool won;
        int picked, shaken, awarded;
    } cases[] = {{false, 9, 2, 3}, {true, 9, 2, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.won);
        GameDriver d;
        GameLayer* layer = enterNextLevel(d, 1, 1);
        ASSERT_NE(layer, nullptr);
        UserData* data = UserData::getInstance();
        const int before = data->getCurrentCoins();
        layer->addCoins(c.picked);
        layer->shakenCoinsPicked = c.shaken;
        layer->isWin = c.won;
        layer->checkAchievements();
        EXPECT_EQ(UserData::getInstance()->getCurrentCoins() - before, c.awarded);
    }
}

TEST(LevelTypes, NamesListGivesEveryNameItsCode) {
    GameDriver d;
    StringToEnumUtil::destroy();
    auto* names = StringToEnumUtil::getInstance();
    struct Case {
        const char* name;
        int value;
    } cases[] = {
        {"Hero_1", Hero_1},
        {"Orc_Boss", Orc_Boss},
        {"Robot_Warrior", Robot_Warrior},
        {"Hero_Ai", Hero_Ai},
        {"Enemy_Ai_Boss_Computer", Enemy_Ai_Boss_Computer},
        {"Platform_Ai_Control_Up_And_Down", Platform_Ai_Control_Up_And_Down},
        {"Break_Box4", Break_Box4},
        {"GoldChest", GoldChest},
        {"Born", Born},
        {"Death", Death},
        {"Gold", Gold},
        {"FullHp", FullHp},
        {"Y_Gem", Y_Gem},
    };
    for (const Case& c : cases) EXPECT_EQ(names->getValue(c.name), c.value) << c.name;
    EXPECT_EQ(names->getValue("No_Such_Kind"), StringToEnumUtil::kMissing);
    EXPECT_TRUE(d.logContains("No_Such_Kind"));
    // One past the last enemy kind has no name, however many kinds there are.
    int pastLastEnemy = 0;
    for (const ArmatureKind& k : KindTable::armatures()) pastLastEnemy = std::max(pastLastEnemy, k.type + 1);
    struct Name {
        int type;
        const char* armature;
        const char* pitfall;
    } typeNames[] = {
        {0, "E_Robot", ""}, {13, "Orc_Boss", ""},    {-2, "", ""}, {50, "", "Break_Box1"}, {53, "", "Break_Box4"},
        {54, "", ""},       {pastLastEnemy, "", ""},
    };
    for (const Name& n : typeNames) {
        EXPECT_EQ(GameLayer::getBaseArmatureTypeName(n.type), n.armature) << n.type;
        EXPECT_EQ(GameLayer::getPitfallTypeName(n.type), n.pitfall) << n.type;
    }
}

TEST(LevelSessionFlags, HeroAndWeaponAreOwnedAndChosenBeforeStart) {
    GameDriver d;
    // The options belong to the whole process, so they are reset before and after; otherwise this
    // hero and weapon would carry over into other tests.
    LevelSession::reset();
    LevelSession::options().hero = 2;
    LevelSession::options().weapon = 5;
    // Copies the chosen options into the user data. It must make them owned as well as selected,
    // since the save here may not have bought them.
    LevelSession::applySaveChoices();
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getUsedRoleIndex(), 2);
    EXPECT_TRUE(data->isBoughtRoleIndex(2));
    EXPECT_EQ(data->getEquipedWeaponIndex(), 5);
    EXPECT_TRUE(data->isBoughtWeaponIndex(5));
    LevelSession::reset();
}

TEST(LevelScene, PauseStopsTheFrameLoopUntilContinueIsPressed) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    layer->hud->pressControl(HudLayer::Control::Pause);
    ASSERT_TRUE(layer->isPause);
    ASSERT_NE(d.findByName("PauseDialog"), nullptr);
    // Pausing again while paused (a script, a key held on two pads) changes nothing.
    layer->hud->pressControl(HudLayer::Control::Pause);
    layer->showPauseDialog();
    int overlays = 0;
    // The comparison adds 1 for each child with that name, so a second dialog on top of the first
    // would make the sum 2.
    for (engine::Node* n : layer->getChildren()) overlays += n->getName() == "PauseDialog";
    EXPECT_EQ(overlays, 1);
    const engine::Vec2 heroAt = layer->getMyHero()->getPosition();
    d.step(30);
    EXPECT_EQ(layer->getMyHero()->getPosition(), heroAt) << "nothing moves while paused";
    d.tap(GameDriver::centreOf(d.findByName("continue")));
    EXPECT_FALSE(layer->isPause);
    EXPECT_EQ(d.findByName("PauseDialog"), nullptr);
    layer->showPauseDialog();
    // The level must be running again before isOver is set. Otherwise isPause would still be true
    // from the dialog above, and the last check could not tell whether the final call was ignored.
    layer->resumeGame();
    layer->isOver = true;
    layer->showPauseDialog();  // ignored once the level has ended
    EXPECT_FALSE(layer->isPause);
}

TEST(LevelScene, OutsideHeadlessRunsTheResultDialogShowsTheOutcomeAndHomeReturnsToTheChapters) {
    GameDriver d;
    GameLayer* layer = enterNextLevel(d, 1, 1);
    ASSERT_NE(layer, nullptr);
    layer->win();
    // The dialog need not appear in the same call as win(); it has up to 60 frames to do so.
    ASSERT_TRUE(d.stepUntil([&] { return d.findByName("OverDialog") != nullptr; }, 60));
    EXPECT_TRUE(d.logContains("gameover"));
    EXPECT_TRUE(layer->isPause);
    d.step(30);
    d.tap(GameDriver::centreOf(d.findByName("home")));
    d.step(2);
    EXPECT_NE(d.findByName("GameWorldMenu"), nullptr) << "back at the chapter menu";
    d.step(5);
    EXPECT_NE(d.findByName("GameWorldMenu"), nullptr) << "the menu does not start a level by itself";
}

TEST(LevelScene, ServicesKeepTheirLimits) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    // The record point: saved and announced once per level.
    d.clearLog();
    layer->record();
    layer->record();
    // Whole lines are compared, so a longer line that merely contains the word is not counted.
    EXPECT_EQ(std::count(d.logLines().begin(), d.logLines().end(), "record"), 1);
    EXPECT_TRUE(UserData::getInstance()->isRecordLevel(currentMapName));
    // Summoned enemies stay within 0..10.
    for (int i = 0; i < 11; ++i) layer->addZhaoHuanNum();
    // The eleventh call on the way up meets the limit of 10, and the eleventh on the way down
    // meets 0. Neither may move the count further.
    EXPECT_EQ(layer->summonedCount, 10);
    for (int i = 0; i < 11; ++i) layer->subZHaoHuanNum();
    EXPECT_EQ(layer->summonedCount, 0);
    // Chest names fill the three slots in order; a fourth is ignored.
    for (const char* n : {"a", "b", "c", "d"}) layer->setGoldChestName(n);
    EXPECT_EQ(layer->goldChestNames, (std::array<std::string, 3>{"a", "b", "c"}));
    // Counters: coins count twice, an unknown name changes nothing.
    layer->addCoins(4);
    layer->addAchievementDataCount("CJ99", 5);
    EXPECT_EQ(layer->levelCoins, 4);
    // The 4 coins go to the level's own count and to both of these achievements.
    EXPECT_EQ(layer->achievements.at("CJ9")->count, 4);
    EXPECT_EQ(layer->achievements.at("CJ10")->count, 4);
    // The size shows that the unknown "CJ99" was not quietly inserted as a new entry.
    EXPECT_EQ(layer->achievements.size(), 19u);
}

TEST(LevelScene, AMissingMapFileIsNamedAndTheSceneStillRuns) {
    GameDriver d;
    // The map name is a global that other tests read. The checks before it is put back are
    // EXPECTs, which do not return early, so the restore is reached even when one fails.
    std::string saved = currentMapName;
    currentMapName = "maps/c9_level_99.tmx";
    d.run(GameLayer::createScene());
    d.step(10);
    EXPECT_TRUE(d.logContains("maps/c9_level_99.tmx"));
    EXPECT_EQ(gameLayer, nullptr) << "no level scene without its map";
    currentMapName = saved;
}

// Two plays in one window run (a retry after the result): the recording holds the first, whole and
// alone, so it still replays as a script.
// A recording is the whole session: a marker for every scene, each play's presses in its own section.
TEST(LevelPlay, ARecordingHoldsTheWholeSessionAMarkerPerScene) {
    TempDir t;
    const std::string rec = t / "two.rec";
    LevelSession::reset();
    LevelSession::options().recordPath = rec;
    {
        GameDriver d;
        LevelSession::attach();
        // Into the levels as the menus would go, without the fresh session a test usually starts.
        auto play = [&](int level) -> GameLayer* {
            const uint64_t started = d.director()->getScenesStarted();
            LevelSession::startLevel(1, level);
            bool in = d.stepUntil(
                [&] {
                return d.director()->getScenesStarted() > started && gameLayer && gameLayer->getParent() == d.scene();
                },
                600);
            return in ? gameLayer : nullptr;
        };
        GameLayer* first = play(1);
        ASSERT_NE(first, nullptr);
        first->hud->pressControl(HudLayer::Control::Right);
        d.step(130);
        first->hud->releaseControl(HudLayer::Control::Right);
        d.step(5);
        GameLayer* second = play(2);
        ASSERT_NE(second, nullptr);
        second->hud->pressControl(HudLayer::Control::Jump);
        d.step(3);
        second->hud->releaseControl(HudLayer::Control::Jump);
        d.step();
    }
    LevelSession::finishRun();
    LevelSession::reset();
    std::ifstream in(rec);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> kept;  // the markers and the presses, without the frames
    for (const std::string& line : lines)
        if (line[0] == '@') kept.push_back(line);
        else if (line[0] != '#') kept.push_back(line.substr(line.find(' ') + 1));
    // (The second level's art is loaded already: it goes straight into its scene.)
    const std::vector<std::string> expected = {"@scene LoadingLayer", "@scene GameLayer", "press right",
                                               "release right",       "@scene GameLayer", "press jump",
                                               "release jump"};
    EXPECT_EQ(kept, expected) << ::testing::PrintToString(lines);
    LevelScript replay;
    std::string error;
    EXPECT_TRUE(replay.loadFile(rec, error)) << error;
    EXPECT_EQ(replay.sections().size(), 4u);
}
