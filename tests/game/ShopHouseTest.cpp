// The shop, the achievement house, the grey decorations and the two tutorials on the real game
// and resource tree: purchases of every kind (and the refusals), a purchase killed part-way, the
// reward of a finished achievement claimed once, the house walked end to end with its decoration
// probed grey until bought, and each tutorial shown once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/render/Renderer.h"
#include "engine/render/gles2/GLSurface.h"
#include "engine/resource/UserDefault.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/audio/EffectGrey.h"
#include "game/audio/EffectSprite.h"
#include "game/core/NodeFinder.h"
#include "game/core/SceneTable.h"
#include "game/core/VisibleRect.h"
#include "game/data/TextFactory.h"
#include "game/data/UserData.h"
#include "game/house/HouseLayer.h"
#include "game/house/MyAchievement.h"
#include "game/level/GameLayer.h"
#include "game/level/LevelSession.h"
#include "game/menus/GameWorldMenu.h"
#include "game/shop/CustomTableViewCell.h"
#include "game/shop/ShopLayer.h"
#include "game/shop/TableViewLayer.h"
#include "game/ui/EnsureDialog.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/HudGuideLayer.h"
#include "game/ui/HudLayer.h"
#include "game/ui/ShopGuideLayer.h"
#include "game/world/GameMap.h"
#include "host/Analytics.h"
#include "support/FaultyStorage.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"
#include "support/MenuEntry.h"
#include "support/TestFiles.h"

using engine::Node;
using engine::Vec2;
using testsupport::GameDriver;

namespace {

GameDriver::Options menuScreen(bool gl = false, bool tutorials = false) {
    GameDriver::Options o = testsupport::menuScreen();
    o.offscreenGL = gl;
    o.tutorials = tutorials;
    return o;
}

// Keeps the events the game reports instead of writing the desktop journal.
struct RecordingAnalytics : host::Analytics {
    std::vector<std::string> events;
    void start(const std::string&, const std::string&) override {}
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    void event(const std::string& id, const std::string&) override { events.push_back(id); }
    void event(const std::string& id, const Attributes& a, int) override {
        std::string line = id;
        for (const auto& [k, v] : a) line += " " + k + "=" + v;
        events.push_back(line);
    }
    void end() override {}
};

template <class T>
T* findIn(Node* root) {
    if (!root) return nullptr;
    if (auto* t = dynamic_cast<T*>(root)) return t;
    for (Node* c : root->getChildren())
        if (T* t = findIn<T>(c)) return t;
    return nullptr;
}

struct ShopFixture {
    GameDriver d{menuScreen()};
    RecordingAnalytics analytics;
    UserData* data = UserData::getInstance();
    ShopFixture() {
        FocusNavigator::setKeyboardMode(false);
        host::Analytics::setInstance(&analytics);
        data->setGuideShop(true);  // every purchase asks for confirmation
    }
    ~ShopFixture() { host::Analytics::setInstance(nullptr); }
    ShopLayer* open() {
        d.run(SceneTable::find("ShopLayer")->scene(0));
        d.step(30);  // the pop-in
        return findIn<ShopLayer>(d.scene());
    }
    std::string tip() const {
        auto* l = dynamic_cast<engine::Label*>(NodeFinder::frontMost("tip"));
        return l ? l->getString() : "";
    }
};

}  // namespace

TEST(Shop, BuysEachKindOnceThroughTheConfirmationAndRefusesWhatItMust) {
    ShopFixture f;
    f.data->addCurrentCoins(20000 - f.data->getCurrentCoins());
    ShopLayer* shop = f.open();
    ASSERT_TRUE(shop);
    f.data->addCurrentLife(4 - f.data->getCurrentLife());  // after the menu's own life check
    EXPECT_TRUE(f.data->isBoughtWeaponIndex(0));           // the first weapon always comes free

    // A player's taps: the second weapon's buy button, then Yes.
    CustomTableViewCell* card = shop->list(1)->cardAt(1);
    ASSERT_TRUE(card);
    f.d.tap(GameDriver::centreOf(card->getChildByTag(2 + TableViewLayer::kBuyMenuTagBase)->getChildren()[0]));
    ASSERT_TRUE(NodeFinder::frontMost("EnsureDialog"));
    EXPECT_FALSE(f.data->isBoughtWeaponIndex(1));  // nothing happens before Yes
    f.d.tap(GameDriver::centreOf(NodeFinder::frontMost("yes")));
    EXPECT_TRUE(f.data->isBoughtWeaponIndex(1));
    EXPECT_EQ(f.data->getCurrentCoins(), 20000 - 1800);
    EXPECT_EQ(f.tip(), "Buy Success !");
    EXPECT_FALSE(static_cast<engine::Menu*>(card->getChildByTag(2 + TableViewLayer::kBuyMenuTagBase))->isEnabled());
    EXPECT_EQ(card->getChildByTag(1)->getOpacity(), 100);

    struct Case {
        int tab, index;
        int coinsAfter;
        const char* tip;
        const char* event;
        std::function<bool()> owned;
    } cases[] = {
        {2, 2, 18200 - 12000, "Buy Success !", "buy_2_2", [&] { return f.data->isBoughtRoleIndex(1); }},
        {3, 1, 6200 - 3000, "Buy Success !", "buy_3_1", [&] { return f.data->isBoughtDecorationIndex(0); }},
        {3, 0, 3200 - 500, "Buy Success !", "buy_4_0", [&] { return f.data->getCurrentLife() == 5; }},
        // refused: owned, lives full, too few coins
        {1, 2, 2700, "To arms !", nullptr, [&] { return true; }},
        {2, 2, 2700, "We must act !", nullptr, [&] { return true; }},
        {3, 1, 2700, "For victory !", nullptr, [&] { return true; }},
        {3, 0, 2700, "Life no need !", nullptr, [&] { return f.data->getCurrentLife() == 5; }},
        {1, 8, 2700, "Need more gold !", nullptr, [&] { return !f.data->isBoughtWeaponIndex(7); }},
        {2, 3, 2700, "Need more gold !", nullptr, [&] { return !f.data->isBoughtRoleIndex(2); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("tab " + std::to_string(c.tab) + " card " + std::to_string(c.index));
        f.analytics.events.clear();
        shop->setVisibleBuyLayer(c.tab);
        shop->list(c.tab)->doBuy(c.index);
        f.d.step();
        EXPECT_EQ(f.data->getCurrentCoins(), c.coinsAfter);
        EXPECT_EQ(f.tip(), c.tip);
        EXPECT_TRUE(c.owned());
        EXPECT_EQ(f.analytics.events, c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
        auto* coins = dynamic_cast<engine::Label*>(shop->coinLabel);
        EXPECT_EQ(coins->getString(), "x " + std::to_string(c.coinsAfter));
    }
    // The chapter menu under the shop hides its coins while the shop is open and shows the new
    // balance when it closes.
    auto* menu = findIn<GameWorldMenu>(f.d.scene());
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->coinLabel->isVisible());
    EXPECT_EQ(menu->coinLabel->getString(), "x 2700");
    f.d.tap(GameDriver::centreOf(NodeFinder::frontMost("close")));
    f.d.step();
    EXPECT_FALSE(findIn<ShopLayer>(f.d.scene()));
    EXPECT_TRUE(menu->coinLabel->isVisible());
}

TEST(Shop, AWeaponPricedAtTheWholeBalanceLeavesNothing) {
    ShopFixture f;
    f.data->addCurrentCoins(1800 - f.data->getCurrentCoins());
    ShopLayer* shop = f.open();
    ASSERT_TRUE(shop);
    shop->list(1)->doBuy(2);
    EXPECT_EQ(f.data->getCurrentCoins(), 0);
    EXPECT_TRUE(f.data->isBoughtWeaponIndex(1));
}

// A purchase killed part-way leaves the old balance without the item or the new balance with
// it, never the coins gone without the item.
TEST(Shop, APurchaseKilledPartWayIsAllOrNothing) {
    bool ranThrough = false;
    int killed = 0;
    for (long killAt = 1; killAt <= 40 && !ranThrough; ++killAt) {
        testsupport::TempDir dir;
        pid_t pid = ::fork();
        if (pid == 0) {
            // The child: a store with 5000 coins, then one purchase in the real shop, stopped by
            // SIGKILL just before the store's `killAt`-th write of the purchase.
            testsupport::FaultyStorage storage;
            GameDriver::Options o = menuScreen();
            o.saveDir = dir.path();
            GameDriver d(o);
            UserData* data = UserData::getInstance();
            data->addCurrentCoins(5000 - data->getCurrentCoins());
            data->setShopItemsLayerIndex(1);
            engine::RefPtr<TableViewLayer> list(TableViewLayer::create());
            storage.killAtWrite(killAt);
            list->buyWeapon(3);
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        engine::UserDefault::destroyInstance();
        engine::UserDefault::setStoreDirectory(dir.path());
        UserData* data = UserData::getInstance();
        const int coins = data->getCurrentCoins();
        const bool owned = data->isBoughtWeaponIndex(2);
        SCOPED_TRACE("killed at write " + std::to_string(killAt));
        EXPECT_TRUE((coins == 5000 && !owned) || (coins == 5000 - 2800 && owned)) << coins << " " << owned;
        engine::UserDefault::destroyInstance();
        ranThrough = WIFEXITED(status);  // the purchase ended before this write
        killed += WIFSIGNALED(status) ? 1 : 0;
    }
    EXPECT_TRUE(ranThrough);
    EXPECT_GT(killed, 0);
}

namespace {
struct HouseFixture {
    GameDriver d;
    UserData* data = UserData::getInstance();
    explicit HouseFixture(bool gl = false) : d(menuScreen(gl)) { LevelSession::reset(); }
    ~HouseFixture() { LevelSession::reset(); }
    HouseLayer* enter() {
        d.run(HouseLayer::createScene());
        d.step(2);
        return findIn<HouseLayer>(d.scene());
    }
};
}  // namespace

TEST(House, AFinishedRewardIsClaimedOnceAndAClaimedFlagGrantsNothingMore) {
    HouseFixture f;
    f.data->buyWeaponIndex(0);
    f.data->buyWeaponIndex(2);
    f.data->buyWeaponIndex(5);
    f.data->setAchievementCount("CJ3", 5);  // its target
    f.data->setAchievementCount("CJ9", 0);
    f.data->setAchievementRewarded("CJ4");  // an edited save: claimed but never finished
    const int before = f.data->getCurrentCoins();
    HouseLayer* house = f.enter();
    ASSERT_TRUE(house);
    EXPECT_EQ(house->achievementsInHouse.size(), 19u);
    EXPECT_EQ(f.data->getAchievementCount("CJ6"), 3);  // the owned weapons, counted on entry

    MyAchievement* cj3 = house->findAchievement("CJ3");
    ASSERT_TRUE(cj3 && cj3->rewardMenu);
    cj3->getReward();
    cj3->getReward();  // a second press (or a stale button) grants nothing
    EXPECT_EQ(f.data->getCurrentCoins(), before + cj3->reward);
    EXPECT_TRUE(f.data->isAchievementRewarded("CJ3"));
    MyAchievement* cj9 = house->findAchievement("CJ9");
    EXPECT_EQ(f.data->getAchievementCount("CJ9"), std::min(cj9->target, cj3->reward));

    MyAchievement* cj4 = house->findAchievement("CJ4");
    EXPECT_TRUE(cj4->panel->getChildByName("hasfinish.png"));
    EXPECT_FALSE(cj4->rewardMenu);
    cj4->getReward();
    EXPECT_EQ(f.data->getCurrentCoins(), before + cj3->reward);

    // A later visit shows the claimed stamp.
    house = f.enter();
    cj3 = house->findAchievement("CJ3");
    EXPECT_TRUE(cj3->panel->getChildByName("hasfinish.png"));
    EXPECT_FALSE(cj3->rewardMenu);
}

TEST(House, MyWrapCutsByBytes) {
    const std::string sixty(60, 'a');
    EXPECT_EQ(MyAchievement::myWrap(sixty, 30), std::string(30, 'a') + "\n" + std::string(30, 'a') + "\n");
    EXPECT_EQ(MyAchievement::myWrap("abc", 30), "abc");
}

namespace {
// The average colour of the decoration's middle, read from the last frame.
struct Px {
    int r, g, b;
};
Px middleOf(GameDriver& d, Node* n) {
    const Vec2 c = GameDriver::centreOf(n);
    const engine::Size frame = d.view()->getFrameSize();
    const engine::Size design = d.view()->getDesignResolutionSize();
    const int x = static_cast<int>(c.x * frame.width / design.width);
    const int y = static_cast<int>(frame.height - c.y * frame.height / design.height);
    uint32_t p = d.surface()->readPixel(x, y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};  // RGBA
}
bool isGrey(const Px& p) { return std::abs(p.r - p.g) <= 2 && std::abs(p.g - p.b) <= 2; }
}  // namespace

TEST(House, WalkableEndToEndWithTheDecorationGreyUntilBought) {
    HouseFixture f(true);
    HouseLayer* house = f.enter();
    ASSERT_TRUE(house && house->myHero && f.d.surface());
    Node* decoration = house->gameMap->getChildByName("decoration_1");
    ASSERT_TRUE(decoration);
    EXPECT_TRUE(dynamic_cast<EffectSprite*>(decoration));
    f.d.step();
    Px grey = middleOf(f.d, decoration);
    EXPECT_TRUE(isGrey(grey)) << grey.r << " " << grey.g << " " << grey.b;

    // It opens on the hall: no card is open before the hero walks up to a trophy.
    for (const auto& t : house->achievementsInHouse) EXPECT_FALSE(t->panel->isVisible()) << t->id;
    // Walk to the far wall: every pedestal passed opens its panel in turn.
    const float startX = house->myHero->getPositionX();
    house->hud->pressControl(HudLayer::Control::Right);
    bool sawPanel = false;
    for (int i = 0; i < 60 * 14; ++i) {
        f.d.step();
        for (const auto& t : house->achievementsInHouse) sawPanel |= t->panel->isVisible();
    }
    house->hud->releaseControl(HudLayer::Control::Right);
    EXPECT_TRUE(sawPanel);
    EXPECT_GT(house->myHero->getPositionX(), startX + 3000);
    EXPECT_GT(house->myHero->getPositionX(), house->findAchievement("CJ19")->getPositionX());

    // Bought in the shop (card 1 stores decoration 0), it is drawn in colour on the next visit.
    f.data->buyDecorationIndex(0);
    house = f.enter();
    decoration = house->gameMap->getChildByName("decoration_1");
    ASSERT_TRUE(decoration);
    EXPECT_FALSE(dynamic_cast<EffectSprite*>(decoration));
    f.d.step();
    Px colour = middleOf(f.d, decoration);
    EXPECT_FALSE(isGrey(colour)) << colour.r << " " << colour.g << " " << colour.b;
}

TEST(Effects, TheGreyEffectStillDrawsGreyAfterTheRendererIsRecreated) {
    GameDriver d(menuScreen(true));
    ASSERT_TRUE(d.surface());
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("shop/shop.plist", "shop/shop.pvr.ccz");
    engine::Scene* scene = engine::Scene::create();
    EffectSprite* sprite = EffectSprite::create("decoration_2.png");
    ASSERT_TRUE(sprite);
    engine::RefPtr<EffectGrey> grey(EffectGrey::create());
    ASSERT_TRUE(grey);
    sprite->setEffect(grey.get());
    const unsigned refs = grey->getReferenceCount();
    sprite->setEffect(grey.get());  // the same effect again changes nothing
    EXPECT_EQ(grey->getReferenceCount(), refs);
    sprite->setPosition(568, 320);
    scene->addChild(sprite);
    d.run(scene);
    d.step();
    EXPECT_TRUE(isGrey(middleOf(d, sprite)));
    ASSERT_TRUE(d.surface()->recreateContext());
    EXPECT_EQ(grey->rebuilds(), 1);
    d.step();
    Px p = middleOf(d, sprite);
    EXPECT_TRUE(isGrey(p)) << p.r << " " << p.g << " " << p.b;
    EXPECT_GT(p.r + p.g + p.b, 0);
}

TEST(Tutorials, TheLevelTutorialRunsTwelveSecondsOnceAndNeverAgain) {
    GameDriver d(menuScreen(false, true));
    LevelSession::reset();
    GameLayer* level = testsupport::enterLevel(d, 1, 1);
    ASSERT_TRUE(level);
    auto* guide = dynamic_cast<HudGuideLayer*>(level->getChildByTag(GuideLayer::kTag));
    ASSERT_TRUE(guide);
    // Each caption names the control the spotlight is on, and that control is on screen.
    HudLayer* hud = level->hud;
    const Vec2 pause = hud->pauseItem->convertToWorldSpace(hud->pauseItem->getAnchorPointInPoints());
    const std::map<std::string, Vec2> lit = {{TextFactory::getInstance()->getText("h1"), hud->leftPos},
                                             {TextFactory::getInstance()->getText("h2"), hud->rightPos},
                                             {TextFactory::getInstance()->getText("h3"), hud->jumpPos},
                                             {TextFactory::getInstance()->getText("h4"), hud->attackPos},
                                             {TextFactory::getInstance()->getText("h5"), hud->chestPos},
                                             {TextFactory::getInstance()->getText("h6"), pause}};
    const engine::Rect visible = VisibleRect::getVisibleRect();
    std::vector<std::string> captions;
    for (int i = 0; i < 60 * 13 && level->getChildByTag(GuideLayer::kTag); ++i) {
        const std::string c = guide->caption->getString();
        if ((captions.empty() || captions.back() != c) && guide->count >= 1) {
            captions.push_back(c);
            const Vec2 spot = guide->convertToWorldSpace(guide->spotlight->getPosition());
            auto it = lit.find(c);
            ASSERT_NE(it, lit.end()) << c;
            EXPECT_LT(spot.distance(it->second), 1.0f) << c;
            EXPECT_TRUE(visible.containsPoint(spot)) << c;
            // The caption's plate keeps off the spot it explains.
            EXPECT_FALSE(guide->captionPlate->getBoundingBox().containsPoint(guide->spotlight->getPosition())) << c;
        }
        d.step();
    }
    EXPECT_FALSE(level->getChildByTag(GuideLayer::kTag));
    EXPECT_TRUE(UserData::getInstance()->isGuideHud());
    EXPECT_GE(captions.size(), 6u);  // "h1" to "h6", each for two seconds
    d.step(30);
    EXPECT_TRUE(level->myHero->isVisible());

    level = testsupport::enterNextLevel(d, 1, 1);
    ASSERT_TRUE(level);
    EXPECT_FALSE(level->getChildByTag(GuideLayer::kTag));
    LevelSession::reset();
}

TEST(Tutorials, TheShopTutorialWaitsAtTheShopAndEndsWithThePurchase) {
    GameDriver d(menuScreen(false, true));
    d.run(GameWorldMenu::createScene());
    d.step();
    auto* menu = findIn<GameWorldMenu>(d.scene());
    ASSERT_TRUE(menu);
    auto* guide = dynamic_cast<ShopGuideLayer*>(menu->getChildByTag(GuideLayer::kTag));
    ASSERT_TRUE(guide);
    d.step(60 * 12 + 2);
    EXPECT_EQ(guide->count, 5);  // back at the shop button, waiting for the player

    // The player follows it with taps: a touch inside the spotlight reaches the button under it.
    ASSERT_TRUE(NodeFinder::frontMost("shop"));
    d.tap(GameDriver::centreOf(NodeFinder::frontMost("shop")));
    d.step(60);
    ShopLayer* shop = findIn<ShopLayer>(d.scene());
    ASSERT_TRUE(shop);
    EXPECT_EQ(guide->count, 6);  // now at the shop's hero tab
    // Outside the spotlight nothing is reached: the close button stays untouched.
    d.tap(GameDriver::centreOf(NodeFinder::frontMost("close")));
    EXPECT_TRUE(findIn<ShopLayer>(d.scene()));
    d.tap(GameDriver::centreOf(NodeFinder::frontMost("tabHero")));
    EXPECT_EQ(shop->currentTab, 2);
    EXPECT_EQ(guide->count, 7);  // at the first hero's buy button
    Node* buy = shop->list(2)->cardAt(0)->getChildByTag(1 + TableViewLayer::kBuyMenuTagBase)->getChildren()[0];
    EXPECT_TRUE(guide->spotlight->getBoundingBox().containsPoint(guide->convertToNodeSpace(GameDriver::centreOf(buy))));
    d.tap(GameDriver::centreOf(buy));  // free, and no confirmation while the tutorial leads
    EXPECT_TRUE(UserData::getInstance()->isBoughtRoleIndex(0));
    EXPECT_TRUE(UserData::getInstance()->isGuideShop());
    EXPECT_FALSE(menu->getChildByTag(GuideLayer::kTag));
    EXPECT_FALSE(NodeFinder::frontMost("EnsureDialog"));

    d.run(GameWorldMenu::createScene());
    d.step();
    EXPECT_FALSE(findIn<ShopGuideLayer>(d.scene()));
}

TEST(Analytics, ALostLevelReportsItsDeathThenItsCoins) {
    GameDriver d(menuScreen());
    RecordingAnalytics analytics;
    host::Analytics::setInstance(&analytics);
    LevelSession::reset();
    GameLayer* level = testsupport::enterLevel(d, 1, 2);
    ASSERT_TRUE(level);
    level->addCoins(7);
    level->myHero->hp = 0;
    EXPECT_TRUE(d.stepUntil([] { return NodeFinder::frontMost("OverDialog") != nullptr; }, 600));
    ASSERT_GE(analytics.events.size(), 2u);
    EXPECT_EQ(analytics.events[0], "die_times chapterId=1 levelId=2");
    EXPECT_EQ(analytics.events[1].rfind("reward_conis gold=", 0), 0u);
    host::Analytics::setInstance(nullptr);
    LevelSession::reset();
}

namespace {
// With IRONLEAP_SCREENSHOTS=DIR, the frame drawn next is also written to DIR/name.png.
void shoot(GameDriver& d, const std::string& name) {
    const char* dir = std::getenv("IRONLEAP_SCREENSHOTS");
    if (dir && *dir)
        d.director()->getRenderer()->captureScreen([](bool, const std::string&) {},
                                                   std::string(dir) + "/" + name + ".png");
    d.step();
}
int brightness(const Px& p) { return p.r + p.g + p.b; }
}  // namespace

// The overlay darkens the screen but for the spotlight it cuts around the control it explains.
TEST(Tutorials, TheOverlayDarkensAllButTheSpotlight) {
    GameDriver d(menuScreen(true, true));
    ASSERT_TRUE(d.surface());
    d.run(GameWorldMenu::createScene());
    d.step(60 * 4);  // the third point
    auto* guide = findIn<ShopGuideLayer>(d.scene());
    ASSERT_TRUE(guide);
    shoot(d, "tutorial_shop");
    const Px lit = middleOf(d, guide->spotlight);
    Node* far = guide->caption;  // well away from the buttons
    const Vec2 farAt = GameDriver::centreOf(far) - Vec2(0, 150);
    const uint32_t p = d.surface()->readPixel(static_cast<int>(farAt.x), static_cast<int>(640 - farAt.y));
    const Px dark{static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xff), static_cast<int>((p >> 8) & 0xff)};
    EXPECT_GT(brightness(lit), brightness(dark) + 60) << brightness(lit) << " vs " << brightness(dark);

    // The rest of the screens, for a look by eye when asked for.
    if (!std::getenv("IRONLEAP_SCREENSHOTS")) return;
    GameLayer* level = testsupport::enterLevel(d, 1, 1);
    ASSERT_TRUE(level);
    d.step(60 * 3);
    shoot(d, "tutorial_hud");
    UserData::getInstance()->setGuideShop(true);
    UserData::getInstance()->addCurrentCoins(9000);
    d.run(SceneTable::find("ShopLayer")->scene(0));
    d.step(30);
    ShopLayer* shop = findIn<ShopLayer>(d.scene());
    ASSERT_TRUE(shop);
    shop->list(1)->doBuy(2);
    shoot(d, "shop_weapons");
    shop->setVisibleBuyLayer(2);
    d.step(150);
    shoot(d, "shop_heroes");
    shop->setVisibleBuyLayer(3);
    shop->list(3)->doBuy(1);
    shoot(d, "shop_decorations");
    UserData::getInstance()->setAchievementCount("CJ1", 20);
    d.run(HouseLayer::createScene());
    d.step(2);
    HouseLayer* house = findIn<HouseLayer>(d.scene());
    ASSERT_TRUE(house);
    house->myHero->setPositionX(house->findAchievement("CJ1")->getPositionX() - 20);
    d.step(30);
    shoot(d, "house_trophy");
}
