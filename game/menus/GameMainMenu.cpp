#include "game/menus/GameMainMenu.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "game/core/VisibleRect.h"
#include "game/audio/MyAudioManager.h"
#include "game/menus/GameWorldMenu.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/SettingsLayer.h"
#include "game/ui/UiKit.h"
#include "host/HostActivity.h"

using engine::Vec2;

engine::Scene* GameMainMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameMainMenu* layer = create()) scene->addChild(layer);
    return scene;
}

GameMainMenu* GameMainMenu::create() { return engine::createAutoreleased<GameMainMenu>(); }

void GameMainMenu::loadSharedSheets() {
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("game_ui/game_ui.plist", "game_ui/game_ui.pvr.ccz");
    frames->addSpriteFramesWithFile("common/common.plist", "common/common.pvr.ccz");
}

bool GameMainMenu::init() {
    if (!Layer::init()) return false;
    setName("GameMainMenu");
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("game_ui/game_ui.plist", "game_ui/game_ui.pvr.ccz");
    const engine::Rect visible = VisibleRect::getVisibleRect();
    const engine::Size vs = visible.size;
    engine::log("SCREEN_WIDTH %f SCREEN_HIGH %f", vs.width, vs.height);
    MyAudioManager::getInstance()->loadUiSounds();
    MyAudioManager::getInstance()->loadGameSounds2();
    frames->addSpriteFramesWithFile("common/common.plist", "common/common.pvr.ccz");
    frames->addSpriteFramesWithFile("startRes/startRes.plist", "startRes/startRes.pvr.ccz");

    engine::Sprite* bg = UiKit::sprite("start_bg.jpg");
    bg->setPosition(VisibleRect::center());
    UiKit::coverView(bg);
    addChild(bg, 0);

    // Tablets (a frame width that is a multiple of 1024) have room for larger heroes.
    float heroScale = 1;
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        if ((static_cast<int>(view->getFrameSize().width) & 1023) == 0) heroScale = 1.2f;
    engine::Sprite* left = UiKit::sprite("left_role.png");
    left->setScale(heroScale);
    left->setPosition(left->getBoundingBox().size.width * 0.5f, vs.height * 0.5f);
    addChild(left, 1);
    engine::Sprite* right = UiKit::sprite("right_role.png");
    right->setScale(heroScale);
    right->setPosition(vs.width - right->getBoundingBox().size.width * 0.5f, vs.height * 0.5f);
    addChild(right, 0);

    engine::Sprite* title = UiKit::sprite("titiel.png");
    title->setPosition(vs.width * 0.5f, vs.height - title->getBoundingBox().size.height * 0.6f);
    addChild(title, 0);

    navigator = FocusNavigator::attachTo(this, false);

    engine::MenuItemSprite* start =
        UiKit::button("startBT_up.png", "startBT_p.png", "start", [this](engine::MenuItemSprite* s) { onPressStartBtn(s); });
    engine::Menu* startMenu = UiKit::menuOf(start);
    startMenu->setPosition(vs.width * 0.5f, start->getNormalImage()->getContentSize().height * 0.5f + 120);
    addChild(startMenu, 1);
    navigator->add(start);

    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::KeyCode key, engine::Event*) {
        engine::log("onKeyReleased");
        int code = static_cast<int>(key);
        if (code == 6 || code == 7) {
            engine::log("onKeyReleased %d", code);
            showAd("exit");
        }
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    showAd("gamestart");

    // More, rate and share: icons standing on turning gears, top to bottom.
    auto round = [this](const char* frame, const char* name, std::function<void()> action) {
        engine::MenuItemSprite* item = UiKit::button(frame, frame, name, [action](engine::MenuItemSprite*) { action(); });
        engine::Sprite* cog = UiKit::gear(150);
        const engine::Size s = item->getBoundingBox().size;
        cog->setPosition(s.width * 0.5f, s.height * 0.5f);
        item->addChild(cog, -1);
        return item;
    };
    engine::MenuItemSprite* more = round("more.png", "more", [this] { showAd("more"); });
    engine::MenuItemSprite* rate = round("rate.png", "rate", [this] { showAd("rate"); });
    engine::MenuItemSprite* shareItem = round("share.png", "share", [this] { share(); });
    engine::Menu* side = engine::Menu::create(more, rate, shareItem);
    side->alignItemsVerticallyWithPadding(8);
    engine::Sprite* probe = UiKit::sprite("chilun.png");
    side->setPosition(vs.width - probe->getBoundingBox().size.width * 1.5f, vs.height - 200);
    side->setScale(0.8f);
    addChild(side, 5);
    for (engine::MenuItemSprite* item : {more, rate, shareItem}) navigator->add(item);
    engine::MenuItemLabel* settings = UiKit::labelButton("Settings", 30, "settings", [this] {
        MyAudioManager::getInstance()->playEffect("click_01.wav");
        openSettings();
    });
    engine::Menu* settingsMenu = engine::Menu::create(settings);
    settingsMenu->setPosition(120, 50);
    addChild(settingsMenu, 5);
    navigator->add(settings);
    navigator->focus(start);
    return true;
}

GameMainMenu::~GameMainMenu() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("startRes/startRes.plist");
    if (engine::Director* d = engine::Director::getInstance())
        if (engine::TextureCache* textures = d->getTextureCache()) textures->removeTextureForKey("startRes/startRes.pvr.ccz");
}

void GameMainMenu::onPressStartBtn(engine::Ref*) {
    MyAudioManager::getInstance()->playEffect("click_01.wav");
    engine::Director::getInstance()->replaceScene(GameWorldMenu::createScene());
}

void GameMainMenu::openSettings() {
    if (getChildByName("SettingsLayer")) return;
    addChild(SettingsLayer::create(), 100);
}

void GameMainMenu::openTouchEditor() {
    openSettings();
    if (auto* panel = dynamic_cast<SettingsLayer*>(getChildByName("SettingsLayer"))) panel->openTouchEditor();
}

void GameMainMenu::share() {
    engine::RefPtr<GameMainMenu> self(this);
    engine::Director::getInstance()->getRenderer()->captureScreen(
        [self](bool ok, const std::string& path) { self->capture(ok, path); }, std::string("screenshoot") + ".jpg");
}

void GameMainMenu::capture(bool succeeded, const std::string&) {
    if (succeeded) showAd("share");
}

void GameMainMenu::showAd(const std::string& methodName) { host::HostActivity::call(methodName); }
