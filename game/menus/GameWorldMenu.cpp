/*
 * Builds the chapter hub and lays other layers over it. A chapter press stores its number in
 * BigLevel and, if the chapter is open, showLevels adds the level panel while changeUIs hides the
 * islands and darkens the background; resetUIs undoes that. Weapon, hero and shop layers go
 * through addPopup, whereas the house and the title replace the whole scene. Depth keeps these
 * apart: buttons at 2, level panel at 100, pop-ups at 1000, coins at 10000. Locks, coins and
 * achievements are read from UserData.
 */
#include "game/menus/GameWorldMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/TintTo.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneTable.h"
#include "game/core/VisibleRect.h"
#include "game/data/CSVReader.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/menus/GameLevelMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/HeroSelectLayer.h"
#include "game/menus/WeaponSelectLayer.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/ShopGuideLayer.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
void click() { MyAudioManager::getInstance()->playEffect("click_02.wav"); }
}  // namespace

engine::Scene* GameWorldMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameWorldMenu* layer = create()) scene->addChild(layer);
    return scene;
}

GameWorldMenu* GameWorldMenu::create() { return engine::createAutoreleased<GameWorldMenu>(); }

bool GameWorldMenu::init() {
    if (!Layer::init()) return false;
    setName("GameWorldMenu");
    UserData* data = UserData::getInstance();
    data->setInGameWorldMenu(1);
    MyAudioManager::getInstance()->playMenuMusic();
    isGointoGame = false;
    // Zero stands for no chapter chosen yet; the chapter handlers set 1 to 3.
    BigLevel = 0;

    auto* frames = engine::SpriteFrameCache::getInstance();
    // The coin icon and the back button come from the title's shared sheets, which a level
    // drops when it is left for the menus: load them again if they are gone.
    if (!frames->isSpriteFramesWithFileLoaded("game_ui/game_ui.plist") ||
        !frames->isSpriteFramesWithFileLoaded("common/common.plist"))
        GameMainMenu::loadSharedSheets();
    // Of the three sheets loaded here the destructor drops the two selectLevel ones; the shop
    // sheet stays loaded.
    frames->addSpriteFramesWithFile("shop/shop.plist", "shop/shop.pvr.ccz");
    frames->addSpriteFramesWithFile("selectLevel/selectLevel2.plist", "selectLevel/selectLevel2.pvr.ccz");
    frames->addSpriteFramesWithFile("selectLevel/selectLevel1.plist", "selectLevel/selectLevel1.pvr.ccz");

    const engine::Size vs = VisibleRect::getVisibleRect().size;
    background = UiKit::sprite("select_biglevel_bg.jpg");
    background->setPosition(VisibleRect::center());
    UiKit::coverView(background);
    addChild(background, 0);

    navigator = FocusNavigator::attachTo(this, false);
    // Does the same as the back button in the row below, so the two ways to the title should be
    // changed together.
    navigator->setBack([] {
        click();
        engine::Director::getInstance()->replaceScene(GameMainMenu::createScene());
    });

    // The house is looked up in SceneTable by name. Without a row for it the button clicks and the
    // hub stays.
    engine::MenuItemSprite* honor = UiKit::button("honor_up.png", "honor_p.png", "honor", [](engine::MenuItemSprite*) {
        click();
        if (const SceneTable::Row* house = SceneTable::find("HouseLayer"))
            engine::Director::getInstance()->replaceScene(house->scene(0));
    });
    engine::MenuItemSprite* shop = UiKit::button("shop_up.png", "shop_p.png", "shop", [this](engine::MenuItemSprite*) {
        click();
        // Until the shop exists its button only clicks; the coins stay in view.
        if (SceneTable::find("ShopLayer")) {
            // The coins lie at a higher z-order than the pop-ups and would show through on top of
            // the shop, so they are hidden before it is added.
            setCoinsMenuVisible(false);
            showShopLayer();
        }
    });
    engine::MenuItemSprite* weapon =
        UiKit::button("weapon_up.png", "weapon_p.png", "weapon", [this](engine::MenuItemSprite*) {
            click();
            showWeaponLayer();
        });
    engine::MenuItemSprite* role = UiKit::button("role_up.png", "role_p.png", "role", [this](engine::MenuItemSprite*) {
        click();
        showHeroLayer();
    });
    engine::MenuItemSprite* back =
        UiKit::button("house_back_up.png", "house_back_p.png", "back", [](engine::MenuItemSprite*) {
            click();
            engine::Director::getInstance()->replaceScene(GameMainMenu::createScene());
        });
    // The "10" is only a starting text; updateAchievementLabel replaces it before init returns. As
    // a child of the honor button, the label moves with it, near its lower right corner.
    achievementLabel = UiKit::label("10", 23);
    achievementLabel->setAnchorPoint(Vec2(0.5f, 0));
    achievementLabel->setPosition(honor->getContentSize().width - 10, -5);
    honor->addChild(achievementLabel, 5);
    engine::Menu* buttons = engine::Menu::create(honor, shop, weapon, role, back);
    buttons->alignItemsHorizontallyWithPadding(20);
    const engine::Size backSize = back->getContentSize();
    // The row keeps to the top-right corner, so on narrower (4:3) screens it stays clear of the
    // first chapter's island.
    float rowWidth = -20;
    for (engine::MenuItemSprite* item : {honor, shop, weapon, role, back})
        rowWidth += item->getContentSize().width + 20;
    buttons->setPosition(vs.width - 24 - rowWidth * 0.5f, vs.height - backSize.height * 0.8f);
    // showShopGuideLayer finds the row again by this tag and measures its highlights from the
    // row's position.
    addChild(buttons, 2, kButtonMenuTag);

    shadow = UiKit::sprite("select_biglevel_shadow.png");
    shadow->setPosition(VisibleRect::center());
    addChild(shadow, 1);
    // Makes one island button as a child of shadow. Positions are therefore in that picture's own
    // coordinates, and hiding shadow hides all the islands at once. A lock is only a picture on
    // top: the button can still be pressed, and it is the handler that refuses. The member
    // function pointer is copied into the callback, as init's locals are gone by then.
    auto chapterButton = [this](const std::string& frame, const char* name, Vec2 at, int z, bool locked,
                                void (GameWorldMenu::*handler)(engine::Ref*)) {
        engine::MenuItemSprite* item =
            UiKit::button(frame, frame, name, [this, handler](engine::MenuItemSprite* s) { (this->*handler)(s); });
        if (locked) {
            engine::Sprite* lock = UiKit::sprite("big_lock.png");
            const engine::Size s = item->getContentSize();
            lock->setPosition(s.width * 0.5f, s.height * 0.5f);
            item->addChild(lock, 5);
        }
        engine::Menu* menu = UiKit::menuOf(item);
        menu->setPosition(at);
        shadow->addChild(menu, z);
        return item;
    };
    // A chapter counts as open when the key of its own first level passes. The handlers ask again
    // with the same keys at each press, whereas the pictures and locks are settled here once for
    // the life of this layer.
    const bool open2 = isPassLevel("c2_level1"), open3 = isPassLevel("c3_level1");
    engine::MenuItemSprite* chapter1 = chapterButton("select_biglevel1_open.png", "chapter1", Vec2(299, 510), 2, false,
                                                     &GameWorldMenu::onPressLevel1Btn);
    chapter2 = chapterButton(open2 ? "select_biglevel2_open.png" : "select_biglevel2_closed.png", "chapter2",
                             Vec2(534, 414), 1, !open2, &GameWorldMenu::onPressLevel2Btn);
    chapter3 = chapterButton(open3 ? "select_biglevel3_open.png" : "select_biglevel3_closed.png", "chapter3",
                             Vec2(348, 280), 0, !open3, &GameWorldMenu::onPressLevel3Btn);
    continued = chapterButton("select_biglevel_continued.png", "continued", Vec2(650, 199), 0, false,
                              &GameWorldMenu::onPressLevel4Btn);

    coinIcon = UiKit::sprite("hud_coins.png");
    coinIcon->setScale(1.2f);
    // Takes its height from the button row, so the row must have been placed already.
    coinIcon->setPosition(coinIcon->getContentSize().width * 0.5f + 30, buttons->getPositionY());
    addChild(coinIcon, 10000);
    coinLabel = UiKit::label("x 0", 23);
    coinLabel->setName("coins");
    // The label is put on the icon's plate before updateCoins runs, because updateCoins refits the
    // count to that plate.
    UiKit::countOnPlate(coinIcon, coinLabel);
    updateCoins();

    data->dealLifeTimeCheck();
    // The table is read from disk only when it is not already in memory, and the log line appears
    // in both cases. This has to come before updateAchievementLabel, which takes the targets from
    // the table.
    if (TableManager::Instance()->FindTable("achievement") ||
        CSVReader::Instance()->LoadCSV("achievement", "tables/achievement.csv"))
        engine::log("Load achievement.csv succed!");
    updateAchievementLabel();

    // The navigator receives the islands before the top row, and focus then starts on the first
    // chapter, the one that is never locked.
    for (engine::MenuItemSprite* item : {chapter1, chapter2, chapter3, continued, honor, shop, weapon, role, back})
        navigator->add(item);
    navigator->focus(chapter1);
    return true;
}

GameWorldMenu::~GameWorldMenu() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile("selectLevel/selectLevel2.plist");
    frames->removeSpriteFramesFromFile("selectLevel/selectLevel1.plist");
    if (engine::Director* d = engine::Director::getInstance())
        if (engine::TextureCache* textures = d->getTextureCache()) {
            textures->removeTextureForKey("selectLevel/selectLevel2.pvr.ccz");
            textures->removeTextureForKey("selectLevel/selectLevel1.pvr.ccz");
        }
}

void GameWorldMenu::onPressLevel1Btn(engine::Ref*) {
    // BigLevel is set before showLevels, so it already holds the chapter while GameLevelMenu is
    // being created. The other chapter handlers keep the same order.
    BigLevel = 1;
    showLevels();
}

void GameWorldMenu::onPressLevel2Btn(engine::Ref*) {
    // The number is stored even if the chapter turns out to be locked; the check withholds only
    // the panel and its sound. Chapter three works alike.
    BigLevel = 2;
    if (isPassLevel("c2_level1")) showLevels();
}

void GameWorldMenu::onPressLevel3Btn(engine::Ref*) {
    BigLevel = 3;
    if (isPassLevel("c3_level1")) showLevels();
}

// The "continued" picture is made by chapterButton like the islands and needs a handler of the
// same shape, but a press on it changes nothing.
void GameWorldMenu::onPressLevel4Btn(engine::Ref*) {}

bool GameWorldMenu::isPassLevel(const std::string& levelKey) {
    return UserData::getInstance()->isPassTheLevel(levelKey);
}

void GameWorldMenu::showLevels() {
    MyAudioManager::getInstance()->playEffect("click_01.wav");
    if (GameLevelMenu* panel = GameLevelMenu::create()) addChild(panel, 100);
    changeUIs();
}

void GameWorldMenu::openChapter(int chapter) {
    BigLevel = chapter;
    showLevels();
}

// Hiding shadow takes the chapter buttons and locks with it, since they are its children. The
// colour is a tint over the background picture.
void GameWorldMenu::changeUIs() {
    if (shadow) shadow->setVisible(false);
    if (background) background->setColor(engine::Color3B(177, 179, 201));
}

// The counterpart of changeUIs, needed once the level panel goes, or the islands stay hidden.
// White as a tint gives the picture its own colours back.
void GameWorldMenu::resetUIs() {
    if (shadow) shadow->setVisible(true);
    if (background) background->setColor(engine::Color3B::WHITE);
}

// A null layer is ignored, so callers can pass on whatever a create call returned. ItemSelectLayer
// takes the same tenth of the height off its panel's position; a change to the offset here has to
// be made there too.
void GameWorldMenu::addPopup(engine::Node* layer) {
    if (!layer) return;
    layer->setPosition(0, VisibleRect::getVisibleRect().size.height * 0.1f);
    addChild(layer, 1000);
}

void GameWorldMenu::showShopLayer() { addPopup(SceneTable::createLayer("ShopLayer")); }
void GameWorldMenu::showWeaponLayer() { addPopup(WeaponSelectLayer::create()); }
void GameWorldMenu::showHeroLayer() { addPopup(HeroSelectLayer::create()); }

// Comes from CoinsShown, as does updateCoins, so code that knows only that interface can hide or
// refresh the balance. Both pointers are null until init has made the nodes, hence the tests.
void GameWorldMenu::setCoinsMenuVisible(bool visible) {
    if (coinIcon) coinIcon->setVisible(visible);
    if (coinLabel) coinLabel->setVisible(visible);
}

void GameWorldMenu::updateCoins() {
    if (!coinLabel) return;
    char text[32];
    // A balance below zero (an edited or damaged save) shows as none.
    std::snprintf(text, sizeof text, "x %d", std::max(0, UserData::getInstance()->getCurrentCoins()));
    coinLabel->setString(text);
    // The count's width changes with its digits, from "x 0" to "x 12500" for example, so it is
    // refitted after each new text.
    UiKit::refitCount(coinLabel);
}

// Counts the achievements CJ1 to CJ19 whose saved count has reached the table's MaxCount. With a
// MaxCount of 10, a count of 10 is finished and 9 is not. A missing table or entry yields
// kMissingInt, which never counts, so without the table the label shows 0.
void GameWorldMenu::updateAchievementLabel() {
    if (!achievementLabel) return;
    Table* table = TableManager::Instance()->FindTable("achievement");
    UserData* data = UserData::getInstance();
    int finished = 0;
    for (int i = 1; i <= 19; ++i) {
        std::string id = "CJ" + std::to_string(i);
        int max = table ? table->GetDataAsInt(id, "MaxCount") : Table::kMissingInt;
        if (max != Table::kMissingInt && data->getAchievementCount(id) >= max) ++finished;
    }
    achievementLabel->setString(std::to_string(finished));
}

// The guide waits for the scene change to end, so it appears over a hub that stands still. It is
// offered on each entry until UserData reports the shop guide as done.
void GameWorldMenu::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!UserData::getInstance()->isGuideShop()) showShopGuideLayer();
}

void GameWorldMenu::showShopGuideLayer() {
    // shopGuide is set only after a guide has really been added, so a second call cannot stack
    // another one, while a call that gave up early can be repeated.
    if (shopGuide || !GuideLayer::isEnabled()) return;
    engine::Node* buttons = getChildByTag(kButtonMenuTag);
    ShopGuideLayer* guide = ShopGuideLayer::create();
    if (!buttons || !guide) return;
    const float x = buttons->getPositionX(), y = buttons->getPositionY();
    // Four spots 90 apart, measured from the centre of the button row. With the row at x = 800
    // they fall at 620, 710, 800 and 890, so they depend on the row's button widths and padding.
    guide->showButtonsInfo({Vec2(x - 180, y), Vec2(x - 90, y), Vec2(x, y), Vec2(x + 90, y)});
    addChild(guide, ShopGuideLayer::kTag, ShopGuideLayer::kTag);
    shopGuide = guide;
}
