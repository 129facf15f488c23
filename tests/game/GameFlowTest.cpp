// The game from launch to play and back, on the real game and resource tree, driven by taps on
// the buttons as a player would press them: the title, the chapter menu and its level panel with
// their locks, stars and life check, the hero and weapon pop-ups, the result, pause and
// record-point dialogs, keyboard focus, and saves edited by hand.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "engine/event/KeyCode.h"
#include "engine/scene/Label.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/app/AppDelegate.h"
#include "game/core/NodeFinder.h"
#include "game/core/SceneFlow.h"
#include "game/data/UserData.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/menus/GameLevelMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"
#include "game/menus/HeroSelectLayer.h"
#include "game/shop/ShopLayer.h"
#include "game/ui/EnsureDialog.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/HudLayer.h"
#include "game/ui/LevelExits.h"
#include "game/ui/OverDialog.h"
#include "game/ui/SelectResetDialog.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/MenuEntry.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using engine::KeyCode;
using engine::Node;
using testsupport::GameDriver;
using testsupport::menuScreen;

namespace {

// Runs right from the start and jumps every second: wins 1-1.
std::string winningScript() {
    // Right is held from frame 0 and never released. Jumps start at frames 30, 90, 150 and so on
    // up to 2970, each held for 20 frames, so the button is up for 40 frames before the next press
    // and every press is a new one.
    std::ostringstream s;
    s << "0 press right\n";
    for (int f = 30; f < 3000; f += 60) s << f << " press jump\n" << f + 20 << " release jump\n";
    return s.str();
}

// One driver with the menus as its start, plus helpers that look buttons up by name. The level
// session and the keyboard mode are static and outlive a test, so the constructor resets both; the
// destructor body resets the session again while the driver still exists, since members are
// destroyed after it.
struct Flow {
    GameDriver d{menuScreen()};
    Flow() {
        LevelSession::reset();
        FocusNavigator::setKeyboardMode(false);
    }
    ~Flow() { LevelSession::reset(); }
    // The test expects this to pass over hidden nodes: a chapter button is not found while the
    // level panel covers it. Where a node has to be found whether or not it is in front, the tests
    // ask the driver's findByName instead.
    Node* find(const std::string& name) const { return NodeFinder::frontMost(name); }
    // A finger on the named button; false when it is not on screen.
    bool tap(const std::string& name) {
        Node* n = find(name);
        if (!n) return false;
        // The finger goes where the button is at this moment, so a dialog that is still popping in
        // has to be stepped to rest before its buttons are tapped.
        d.tap(GameDriver::centreOf(n));
        return true;
    }
    // With no running scene this gives an empty name, so waitScene can poll across a scene change
    // without touching a null scene.
    std::string scene() const { return d.scene() ? d.scene()->getSceneName() : ""; }
    bool waitFor(const std::string& name, int frames = 120) {
        return d.stepUntil([&] { return find(name) != nullptr; }, frames);
    }
    bool waitScene(const std::string& name, int frames = 120) {
        return d.stepUntil([&] { return scene() == name; }, frames);
    }
    // The chapter menu as the title's start button leads to it.
    void toWorldMenu() { testsupport::enterWorldMenu(d); }
    // Into chapter `c`'s panel and past its pop-in.
    bool openChapter(int c) {
        // False has two meanings here: the chapter button was not on screen, or it was tapped and
        // no panel came up, as for a locked chapter.
        if (!tap("chapter" + std::to_string(c))) return false;
        d.step(30);
        return find("GameLevelMenu") != nullptr;
    }
    std::string messageText() const {
        // dynamic_cast passes a null through, so a missing message and a node that is not a label
        // both read as an empty text; a comparison then fails instead of crashing.
        auto* l = dynamic_cast<engine::Label*>(find("message"));
        return l ? l->getString() : "";
    }
};

}  // namespace

// One continuous journey in which each step depends on what the one before left behind: the win
// opens 1-2, the result dialog leads there, and the pause dialog leads home. The script is loaded
// after Flow, whose constructor resets the session, and before the level that it plays.
TEST(GameFlow, LaunchTitleChapterWinStarsNextLevelPauseHomeAndTitle) {
    Flow f;
    testsupport::TempDir dir;
    testsupport::writeFile(dir / "win.script", winningScript());
    std::string error;
    ASSERT_TRUE(LevelSession::loadScript(dir / "win.script", error)) << error;
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    // No frame has been stepped yet, so launching must itself have put the logo scene in place.
    EXPECT_EQ(f.scene(), "LogoLayer");
    ASSERT_TRUE(f.waitScene("GameMainMenu", 60));
    for (const char* button : {"start", "more", "rate", "share"}) EXPECT_NE(f.find(button), nullptr) << button;

    ASSERT_TRUE(f.tap("start"));
    ASSERT_TRUE(f.waitScene("GameWorldMenu"));
    ASSERT_TRUE(f.openChapter(1));
    EXPECT_FALSE(f.find("chapter1")) << "the chapter buttons hide under the panel";
    ASSERT_TRUE(f.tap("1"));
    // The tap merely starts the way into the level. The global layer is null until the level
    // exists, and its hero is waited for as well because the checks that follow use a level that
    // is ready to play.
    ASSERT_TRUE(f.d.stepUntil([] { return gameLayer && gameLayer->getMyHero(); }, 300));
    EXPECT_EQ(currentMapName, "maps/c1_level_1.tmx");

    // The limit of 3000 frames covers the whole script, whose last jump is released at frame 2990.
    ASSERT_TRUE(f.waitFor("OverDialog", 3000)) << "the scripted run did not end";
    GameLayer* layer = gameLayer;
    ASSERT_TRUE(layer->isWin);
    const int stars = layer->getStarCount();
    UserData* data = UserData::getInstance();
    EXPECT_EQ(data->getLevelStars("c1_level1"), stars);
    // A set pass flag means that a level is open, not that it was won: 1-2 has never been played
    // here, yet winning 1-1 sets its flag and leaves 1-3 closed.
    EXPECT_TRUE(data->isPassTheLevel("c1_level2"));
    EXPECT_FALSE(data->isPassTheLevel("c1_level3"));
    for (const char* button : {"more", "rate", "reset", "home", "share", "next", "shop"})
        EXPECT_NE(f.find(button), nullptr) << button;
    EXPECT_EQ(f.find("save_me"), nullptr) << "only a lost level offers the record point";
    auto* score = dynamic_cast<engine::Label*>(f.find("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "x " + std::to_string(OverDialog::scoreOf(layer)));
    f.d.step(150);  // the stars pop in one after another
    // The last earned star is looked up by the count, star2 for two stars, so it must have its lit
    // picture once the pop-in is over. The lookup needs a win with at least one star.
    auto* lastStar = dynamic_cast<engine::Sprite*>(f.find("star" + std::to_string(stars)));
    ASSERT_NE(lastStar, nullptr);
    EXPECT_EQ(lastStar->getSpriteFrame(), engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("star_11.png"));
    // The result's shop opens on the lives (the decorations tab, whose first card is a life), in
    // front of the dialog; closing it comes back to the result.
    ASSERT_TRUE(f.tap("shop"));
    auto* shop = dynamic_cast<ShopLayer*>(f.find("ShopLayer"));
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->currentTab, 3);
    EXPECT_EQ(shop->getLocalZOrder(), 1000000);
    ASSERT_TRUE(f.tap("close"));
    f.d.step();
    EXPECT_EQ(f.find("ShopLayer"), nullptr);

    // The global layer still points at the finished level right after the tap, so waiting for a
    // layer with a hero would succeed at once. Counting two further scene starts makes sure that
    // the layer found belongs to the new level.
    const uint64_t scenes = f.d.director()->getScenesStarted();
    ASSERT_TRUE(f.tap("next"));
    ASSERT_TRUE(f.d.stepUntil(
        [&] { return f.d.director()->getScenesStarted() >= scenes + 2 && gameLayer && gameLayer->getMyHero(); }, 300));
    EXPECT_EQ(SmallLevel, 2);
    EXPECT_EQ(currentMapName, "maps/c1_level_2.tmx");
    gameLayer->hud->pressControl(HudLayer::Control::Pause);
    ASSERT_TRUE(f.waitFor("PauseDialog", 5));
    f.d.step(30);
    ASSERT_TRUE(f.tap("home"));
    ASSERT_TRUE(f.waitScene("GameWorldMenu"));
    // The chapter menu must be back on a design height of 640 after a level was left through its
    // pause dialog.
    EXPECT_EQ(f.d.view()->getDesignResolutionSize().height, 640);
    ASSERT_TRUE(f.tap("back"));
    ASSERT_TRUE(f.waitScene("GameMainMenu"));

    // What the result dialog stored is in the save on disk.
    auto save = testsupport::runIronleap({"--save", f.d.saveDir(), "--print-save"});
    // A separate process reads the save while this game is still running, so the values must
    // already be on disk. The tab and the newline around each number pin the whole value: a 1
    // would not match a stored 10.
    EXPECT_NE(save.out.find("c1_level2\t1\n"), std::string::npos) << save.out;
    EXPECT_NE(save.out.find("asfasfasc1_level1_dfdsgdfgd\t" + std::to_string(stars) + "\n"), std::string::npos)
        << save.out;
}

TEST(GameFlow, LocksRefuseAndTheLifeCheckRunsBeforeALevelStarts) {
    Flow f;
    UserData* data = UserData::getInstance();
    data->setPassLevel("c1_level1");
    // A fixed clock in seconds makes the ages in the cases below exact. The lambda refers to this
    // local, which is why the time source is taken out again at the end of the test.
    long now = 1'800'000'000;
    UserData::setTimeSource([&] { return now; });
    f.toWorldMenu();

    // A locked chapter only remembers the choice.
    ASSERT_TRUE(f.tap("chapter2"));
    f.d.step(5);
    EXPECT_EQ(f.find("GameLevelMenu"), nullptr);
    EXPECT_EQ(BigLevel, 2);

    ASSERT_TRUE(f.openChapter(1));
    // A fresh chapter: level 1 open without stars, the rest locked; seventeen squares.
    for (int n = 1; n <= 17; ++n) EXPECT_NE(f.d.findByName(std::to_string(n)), nullptr) << n;
    // Together with the loop above, this makes the number of squares exactly seventeen.
    EXPECT_EQ(f.d.findByName("18"), nullptr);
    ASSERT_TRUE(f.tap("2"));
    f.d.step(5);
    EXPECT_EQ(f.scene(), "GameWorldMenu") << "a locked level does not start";

    struct Case {
        const char* name;
        long clockAge;
        bool starts;
    } cases[] = {{"no life, a fresh clock", 10, false}, {"no life, a clock a minute old", 61, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Taking away the maximum empties any count. In the second case there is nothing left to
        // take, and the single life found afterwards shows that the count does not sink below
        // zero.
        data->addCurrentLife(-UserData::kMaxLife);
        // The age is counted back from the fixed time. After 10 seconds no life has come back and
        // the level is refused; after 61 seconds one has, and the level starts.
        data->setLastTimeSecond(now - c.clockAge);
        // A refused start leaves the panel open, so it is opened again only if it has gone.
        if (!f.find("GameLevelMenu")) {
            ASSERT_TRUE(f.openChapter(1));
        }
        ASSERT_TRUE(f.tap("1"));
        f.d.step(3);
        if (c.starts) {
            EXPECT_NE(f.scene(), "GameWorldMenu") << "on the way into the level";
            // The life that came back is still held three frames after the start was accepted.
            EXPECT_EQ(data->getCurrentLife(), 1);
            EXPECT_TRUE(isGointoGame);
        } else {
            EXPECT_EQ(f.messageText(), GameLevelMenu::kNoLifeMessage);
            EXPECT_NE(f.scene(), "LoadingLayer");
        }
    }
    UserData::setTimeSource(nullptr);
}

TEST(GameFlow, RecordPointRestartTakesExactlyItsPriceAndNeedsMoreThanIt) {
    Flow f;
    GameLayer* layer = testsupport::enterLevel(f.d, 1, 1);
    ASSERT_NE(layer, nullptr);
    UserData* data = UserData::getInstance();
    // The price is 200 and the purse must hold more than that: 200 is refused and stays 200, 201
    // leaves 1, and 1000 leaves 800.
    struct Case {
        int coins;
        bool restarts;
        int after;
    } cases[] = {{200, false, 200}, {201, true, 1}, {1000, true, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        // The balance is set by adding the difference to whatever the previous case left; the last
        // case starts from 1 and adds 999.
        data->addCurrentCoins(c.coins - data->getCurrentCoins());
        // The second case leaves this flag set, and without clearing it the third would pass even
        // if its restart never happened.
        isStartFromRecord = false;
        // Remembered for comparison: a restart has happened once the global layer is a different
        // one.
        GameLayer* current = gameLayer;
        current->showSelectResetDialog();
        ASSERT_TRUE(f.tap("yes"));
        f.d.step(2);
        EXPECT_EQ(data->getCurrentCoins(), c.after);
        EXPECT_EQ(isStartFromRecord, c.restarts);
        if (c.restarts) {
            ASSERT_TRUE(f.d.stepUntil([&] { return gameLayer && gameLayer != current; }, 30));
        } else {
            EXPECT_EQ(f.find("SelectResetDialog"), nullptr);
            auto* msg = dynamic_cast<engine::Label*>(f.find("message"));
            ASSERT_NE(msg, nullptr);
            EXPECT_EQ(msg->getString(), SelectResetDialog::kNoGoldMessage);
            // Short of coins, the shop opens over the level; closing it comes back to the level.
            ASSERT_NE(f.find("ShopLayer"), nullptr);
            ASSERT_TRUE(f.tap("close"));
            f.d.step();
            EXPECT_EQ(f.find("ShopLayer"), nullptr);
        }
    }
}

TEST(GameFlow, DialogsSwallowTouchesAndPauseResumes) {
    Flow f;
    GameLayer* layer = testsupport::enterLevel(f.d, 1, 1);
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    layer->hud->pressControl(HudLayer::Control::Pause);
    ASSERT_TRUE(layer->isPause);
    f.d.step(30);
    const engine::Vec2 heroAt = layer->getMyHero()->getPosition();
    // A finger on the jump button under the dialog presses nothing.
    f.d.touchDown(GameDriver::centreOf(hud->jumpButton));
    f.d.step(10);
    EXPECT_EQ(hud->jumpButton->getOpacity(), 100);
    f.d.touchUp(GameDriver::centreOf(hud->jumpButton));
    f.d.step();
    EXPECT_EQ(layer->getMyHero()->getPosition(), heroAt) << "nothing moves while paused";
    ASSERT_TRUE(f.tap("continue"));
    EXPECT_FALSE(layer->isPause);
    EXPECT_EQ(f.find("PauseDialog"), nullptr);

    // The result dialog swallows too, and a lost level offers the record point once reached.
    UserData::getInstance()->setRecordLevel(currentMapName);
    // The end of the level is set by hand before the dialog is shown, because the choice between
    // the record point and the next level depends on it.
    layer->isOver = true;
    layer->isWin = false;
    OverDialog::showOn(layer);
    EXPECT_NE(f.find("save_me"), nullptr);
    EXPECT_EQ(f.find("next"), nullptr);
    // The pause item lies under the dialog, so it is touched at its own position, taken from the
    // HUD itself.
    f.d.touchDown(GameDriver::centreOf(hud->pauseItem));
    f.d.touchUp(GameDriver::centreOf(hud->pauseItem));
    f.d.step(2);
    EXPECT_EQ(f.find("PauseDialog"), nullptr);
}

TEST(GameFlow, HeroAndWeaponChoiceReachTheLevelsHero) {
    Flow f;
    UserData* data = UserData::getInstance();
    data->setPassLevel("c1_level1");
    // Indices count from 0 while the buttons count from 1: role 2 is the button hero_3, weapon 4
    // is weapon_5, and heroShadow_2 stands for role 1, which is not owned.
    data->buyRoleIndex(2);
    data->buyWeaponIndex(4);
    f.toWorldMenu();

    ASSERT_TRUE(f.tap("role"));
    f.d.step(30);
    ASSERT_NE(f.find("HeroSelectLayer"), nullptr);
    ASSERT_TRUE(f.tap("heroShadow_2"));  // not owned
    EXPECT_EQ(dynamic_cast<engine::Label*>(f.find("tip"))->getString(), "Hero not bought !");
    EXPECT_EQ(data->getUsedRoleIndex(), 0);
    ASSERT_TRUE(f.tap("hero_3"));
    EXPECT_EQ(data->getUsedRoleIndex(), 2) << "stored at once";
    ASSERT_TRUE(f.tap("close"));
    EXPECT_EQ(f.find("HeroSelectLayer"), nullptr);

    ASSERT_TRUE(f.tap("weapon"));
    f.d.step(30);
    ASSERT_TRUE(f.tap("weapon_2"));
    EXPECT_EQ(dynamic_cast<engine::Label*>(f.find("tip"))->getString(), "Weapon not bought !");
    ASSERT_TRUE(f.tap("weapon_5"));
    EXPECT_EQ(data->getEquipedWeaponIndex(), 4);
    ASSERT_TRUE(f.tap("close"));

    ASSERT_TRUE(f.openChapter(1));
    ASSERT_TRUE(f.tap("1"));
    ASSERT_TRUE(f.d.stepUntil([] { return gameLayer && gameLayer->getMyHero(); }, 300));
    Hero* hero = gameLayer->getMyHero();
    // Hero types are the role index minus 4, so role 2 gives -2 and the default role 0 gives -4.
    EXPECT_EQ(hero->getMyBaseArmatureType(), static_cast<BaseArmatureType>(2 - 4));
    EXPECT_EQ(hero->weaponIndex, 4);
}

TEST(GameFlow, KeyboardFocusReachesEveryButtonOfTheChapterMenuAndDrivesIt) {
    Flow f;
    UserData::getInstance()->setPassLevel("c1_level1");
    f.toWorldMenu();
    auto* menu = dynamic_cast<GameWorldMenu*>(f.find("GameWorldMenu"));
    ASSERT_NE(menu, nullptr);
    FocusNavigator* nav = menu->navigator;
    // Every button can be reached with the arrows from the first one.
    std::set<Node*> seen{nav->focused()}, todo{nav->focused()};
    while (!todo.empty()) {
        Node* from = *todo.begin();
        todo.erase(todo.begin());
        for (auto m : {FocusNavigator::Move::Left, FocusNavigator::Move::Right, FocusNavigator::Move::Up,
                       FocusNavigator::Move::Down}) {
            // A move shifts the focus, so it is put back on the button being tried before each
            // direction.
            nav->focus(from);
            nav->move(m);
            if (seen.insert(nav->focused()).second) todo.insert(nav->focused());
        }
    }
    // Equality with the navigator's own count means that no button is cut off from the arrows; the
    // 9 below guards against a button that was never registered.
    EXPECT_EQ(seen.size(), nav->count());
    EXPECT_EQ(seen.size(), 9u);

    // With real keys: the first arrow shows the ring on chapter 1, Enter opens its panel, whose
    // navigator takes the keys; Escape closes the panel, and again goes back to the title.
    nav->focus(f.find("chapter1"));
    // Keyboard mode was switched off by Flow, so this arrow is spent on showing the ring and does
    // not move the focus.
    f.d.pressKey(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_TRUE(FocusNavigator::keyboardMode());
    EXPECT_EQ(nav->focused(), f.find("chapter1"));
    f.d.pressKey(KeyCode::KEY_ENTER);
    f.d.step(30);
    auto* panel = dynamic_cast<GameLevelMenu*>(f.find("GameLevelMenu"));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->navigator->focused(), f.d.findByName("1"));
    f.d.pressKey(KeyCode::KEY_DOWN_ARROW);
    EXPECT_EQ(panel->navigator->focused(), f.find("1")) << "locked levels are not stops; nothing below";
    f.d.pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(f.find("GameLevelMenu"), nullptr);

    // With every level open, the focus walks along the first row onto the second page, which
    // slides into view.
    for (int n = 2; n <= 17; ++n) UserData::getInstance()->setPassLevel("c1_level" + std::to_string(n));
    f.d.pressKey(KeyCode::KEY_ENTER);
    f.d.step(30);
    panel = dynamic_cast<GameLevelMenu*>(f.find("GameLevelMenu"));
    ASSERT_NE(panel, nullptr);
    // Five steps lead over 2, 3, 4 and 5 to 11, the first square of the second page, whose index
    // is 1 because pages count from 0.
    for (int i = 0; i < 5; ++i) f.d.pressKey(KeyCode::KEY_RIGHT_ARROW);
    EXPECT_EQ(panel->navigator->focused(), f.d.findByName("11"));
    f.d.step(30);
    EXPECT_EQ(panel->pageView->getCurrentPageIndex(), 1u);
    f.d.pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_EQ(f.find("GameLevelMenu"), nullptr);
    EXPECT_NE(f.find("chapter1"), nullptr);
    EXPECT_EQ(nav->focused(), f.find("chapter1"));
    f.d.pressKey(KeyCode::KEY_ESCAPE);
    f.d.step(2);
    EXPECT_EQ(f.scene(), "GameMainMenu");
    EXPECT_FALSE(f.d.director()->isEnded()) << "the release of that Escape must not reach the title";
    f.d.pressKey(KeyCode::KEY_ESCAPE);
    EXPECT_TRUE(f.d.director()->isEnded()) << "the title's back key asks the host to exit";
}

TEST(GameFlow, AnEditedSaveShowsSaneValuesAndTheNextWriteRepairsIt) {
    Flow f;
    UserData* data = UserData::getInstance();
    data->setPassLevel("c1_level1");
    // These four writes store out-of-range values as they are, as an edited file would hold them.
    // Reading has to bring them into range: 99 stars show as 3, -50 coins as 0, and role 9 and
    // weapon -3 both fall back to 0.
    data->setLevelStar("c1_level1", 99);
    // The raw key is written directly, since addCurrentCoins would start from the corrected
    // balance and could not plant a negative one.
    data->saveInterKey(UserData::kCoinsKey, -50);
    data->setUseRoleIndex(9);
    data->setEquipedWeaponIndex(-3);
    f.toWorldMenu();
    auto* menu = dynamic_cast<GameWorldMenu*>(f.find("GameWorldMenu"));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->coinLabel->getString(), "x 0");
    ASSERT_TRUE(f.openChapter(1));
    size_t stars = 0;
    for (Node* child : f.d.findByName("1")->getChildren())
        if (auto* s = dynamic_cast<engine::Sprite*>(child);
            s &&
            s->getSpriteFrame() == engine::SpriteFrameCache::getInstance()->getSpriteFrameByName("smalllevel_star.png"))
            ++stars;
    EXPECT_EQ(stars, 3u);
    EXPECT_EQ(data->getUsedRoleIndex(), 0);
    EXPECT_EQ(data->getEquipedWeaponIndex(), 0);

    // A one-star win is compared with the old count as it is read, 3 and not 99, so the better
    // value 3 is what gets stored.
    OverDialog::storeWin(1, 1, 1);
    EXPECT_EQ(data->getStoredLevelStars("c1_level1"), 3);
    // The sum starts from the balance as shown: 0 plus 30 is 30, where the raw value would have
    // given -20.
    data->addCurrentCoins(30);
    EXPECT_EQ(data->getCurrentCoins(), 30);
    ASSERT_TRUE(f.tap("1"));
    ASSERT_TRUE(f.d.stepUntil([] { return gameLayer && gameLayer->getMyHero(); }, 300));
    EXPECT_EQ(gameLayer->getMyHero()->getMyBaseArmatureType(), static_cast<BaseArmatureType>(-4));
}

TEST(GameFlow, HeadlessRunsStoreTheResultAndStartAtNamedScenes) {
    testsupport::TempDir dir;
    testsupport::writeFile(
        dir / "win.script", "0 press pause\n5 tap continue\n" + [] {
            // The winning run, six frames later: the pause held everything still meanwhile.
            std::ostringstream s;
            s << "6 press right\n";
            // Each jump comes six frames later than in winningScript, 36 instead of 30, which
            // cancels out the frames spent paused; the hero then meets the level at the same
            // moments as in the plain run.
            for (int f = 36; f < 3006; f += 60) s << f << " press jump\n" << f + 20 << " release jump\n";
            return s.str();
        }());
    const std::string save = dir / "save";
    // 4000 frames leave room beyond the script's last release at frame 2996, so the result can be
    // reported before the run stops.
    auto r = testsupport::runIronleap({"--headless", "--no-render", "--save", save, "--level", "1-1", "--script",
                                       dir / "win.script", "--frames", "4000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("result won=1"), std::string::npos) << r.out;
    auto printed = testsupport::runIronleap({"--save", save, "--print-save"});
    EXPECT_NE(printed.out.find("c1_level2\t1\n"), std::string::npos) << printed.out;
    EXPECT_NE(printed.out.find("asfasfasc1_level1_dfdsgdfgd\t"), std::string::npos) << printed.out;

    // The level panel and the two selection pop-ups open over the chapter menu, so the log names
    // GameWorldMenu for them. A chapter outside 1 to 3 or an unknown name must end with status 2
    // and a message listing what is accepted.
    struct Case {
        const char* scene;
        int status;
        const char* logged;
    } cases[] = {
        {"GameMainMenu", 0, "scene GameMainMenu"},         {"GameWorldMenu", 0, "scene GameWorldMenu"},
        {"GameLevelMenu:3", 0, "scene GameWorldMenu"},     {"HeroSelectLayer", 0, "scene GameWorldMenu"},
        {"WeaponSelectLayer", 0, "scene GameWorldMenu"},   {"GameLevelMenu:4", 2, "chapter from 1 to 3"},
        {"NoSuchScene", 2, "expects one of GameMainMenu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        auto run = testsupport::runIronleap(
            {"--headless", "--no-render", "--save", save, "--scene", c.scene, "--frames", "5"});
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.logged), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("scene LogoLayer"), std::string::npos);
    }
}

TEST(GameFlow, TheResultUnlocksByTheChapterRulesAndRetryNeedsALifeOnlyAfterALoss) {
    Flow f;
    UserData* data = UserData::getInstance();
    // Chapter 2 opens with the win of 1-16, one level before chapter 1 ends, while 2-17 and 3-15
    // each open the single level that follows. After 3-16 there is nothing to open, and "next"
    // stays where it is.
    struct Unlock {
        int chapter, level;
        std::vector<const char*> opened;
        int nextChapter, nextLevel;  // where "next" leads
    } unlocks[] = {
        {1, 5, {"c1_level6"}, 1, 6},  {1, 16, {"c1_level17", "c2_level1"}, 1, 17},
        {2, 17, {"c3_level1"}, 3, 1}, {3, 15, {"c3_level16"}, 3, 16},
        {3, 16, {}, 3, 16},
    };
    for (const Unlock& u : unlocks) {
        SCOPED_TRACE(testing::Message() << u.chapter << "-" << u.level);
        // The keys must still be closed before the win, which shows that this row opens them and
        // not an earlier one.
        for (const char* key : u.opened) EXPECT_FALSE(data->isPassTheLevel(key)) << key;
        OverDialog::storeWin(u.chapter, u.level, 2);
        for (const char* key : u.opened) EXPECT_TRUE(data->isPassTheLevel(key)) << key;
        // advanceLevel takes no arguments: it reads the current chapter and level from these two
        // globals and writes the next ones back into them.
        BigLevel = u.chapter;
        SmallLevel = u.level;
        LevelExits::advanceLevel();
        EXPECT_EQ(BigLevel, u.nextChapter);
        EXPECT_EQ(SmallLevel, u.nextLevel);
    }
    // A replay with fewer stars keeps the better count.
    OverDialog::storeWin(1, 5, 1);
    EXPECT_EQ(data->getLevelStars("c1_level5"), 2);

    GameLayer* layer = testsupport::enterLevel(f.d, 3, 16);
    ASSERT_NE(layer, nullptr);
    struct Retry {
        bool won;
        bool restarts;
    } retries[] = {{false, false}, {true, true}};
    for (const Retry& r : retries) {
        SCOPED_TRACE(r.won);
        data->addCurrentLife(-UserData::kMaxLife);
        // Setting the life clock to the present keeps a life from coming back by waiting, so the
        // purse of lives is really empty when the retry is tapped.
        data->setLastTimeSecond(UserData::now());
        // Read anew in each pass. The refused retry comes first because it leaves the level
        // standing for the second, which replaces it.
        GameLayer* current = gameLayer;
        current->isOver = true;
        current->isWin = r.won;
        OverDialog::showOn(current);
        EXPECT_EQ(f.find("next"), nullptr) << "no next level after 3-16, nor after a loss";
        ASSERT_TRUE(f.tap("reset"));
        f.d.step(2);
        if (r.restarts) {
            EXPECT_NE(gameLayer, nullptr);
            EXPECT_EQ(f.find("OverDialog"), nullptr) << "a fresh level scene";
        } else {
            EXPECT_EQ(f.messageText(), OverDialog::kNoLifeMessage);
        }
    }
}

TEST(GameFlow, TheConfirmationDialogRunsItsPurchaseOnlyOnYes) {
    Flow f;
    f.toWorldMenu();
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // Counted afresh for each answer, so "no" must leave it at 0 and "yes" must run the
        // purchase exactly once.
        int bought = 0;
        EnsureDialog* dialog = EnsureDialog::create();
        dialog->setOnConfirm([&] { ++bought; });
        // The high order puts the dialog in front of the chapter menu, where the tap looks for its
        // buttons.
        f.d.scene()->addChild(dialog, 5000);
        f.d.step();
        ASSERT_TRUE(f.tap(yes ? "yes" : "no"));
        EXPECT_EQ(bought, yes ? 1 : 0);
        // Either answer closes the dialog.
        EXPECT_EQ(f.find("EnsureDialog"), nullptr);
    }
}
