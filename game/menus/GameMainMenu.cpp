/*
 * Builds the title screen in one pass of init and routes its buttons. Sheets and sounds are loaded
 * first, then the art is placed against the visible rectangle, and the buttons are handed to one
 * FocusNavigator. Start and settings stay inside the game, by replacing the scene or adding a
 * panel over it. More, rate, share and the exit key all end in showAd, which passes a plain method
 * name to the host activity, so those strings are a contract with the host. Share goes there only
 * after a screenshot has succeeded.
 */
#include "game/menus/GameMainMenu.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/menus/GameWorldMenu.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/SettingsLayer.h"
#include "game/ui/UiKit.h"
#include "host/HostActivity.h"

using engine::Vec2;

engine::Scene* GameMainMenu::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // When no layer can be made the scene is still returned, only empty, so callers get a scene to
    // run either way.
    if (GameMainMenu* layer = create()) scene->addChild(layer);
    return scene;
}

GameMainMenu* GameMainMenu::create() { return engine::createAutoreleased<GameMainMenu>(); }

// Loads the same two sheets as init does. GameWorldMenu calls this when either of them is gone, so
// a shared sheet added to init has to be added here as well.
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
    MyAudioManager::getInstance()->playMenuMusic();
    frames->addSpriteFramesWithFile("common/common.plist", "common/common.pvr.ccz");
    // This sheet belongs to the title alone: the destructor drops its frames and its texture,
    // while the two shared sheets stay loaded.
    frames->addSpriteFramesWithFile("startRes/startRes.plist", "startRes/startRes.pvr.ccz");

    engine::Sprite* bg = UiKit::sprite("start_bg.jpg");
    bg->setPosition(VisibleRect::center());
    UiKit::coverView(bg);
    addChild(bg, 0);

    // Tablets (a frame width that is a multiple of 1024) have room for larger heroes. Both stand
    // a margin in from the screen's sides, fully shown, and the buttons keep off them: the round
    // ones in the bottom-right corner under the right hero's feet, settings in the bottom-left.
    float heroScale = 1;
    if (engine::GLView* view = engine::Director::getInstance()->getOpenGLView())
        if ((static_cast<int>(view->getFrameSize().width) & 1023) == 0) heroScale = 1.2f;
    const float margin = 24;
    engine::Sprite* left = UiKit::sprite("left_role.png");
    // The scale has to be set before the position, because the bounding box read on the next line
    // includes it. A picture 300 wide at scale 1.2 measures 360, so its centre goes 24 + 180 in
    // from the left edge.
    left->setScale(heroScale);
    left->setPosition(visible.getMinX() + margin + left->getBoundingBox().size.width * 0.5f, vs.height * 0.5f + 40);
    addChild(left, 1);
    engine::Sprite* right = UiKit::sprite("right_role.png");
    right->setScale(heroScale);
    right->setPosition(visible.getMaxX() - margin - right->getBoundingBox().size.width * 0.5f, vs.height * 0.5f + 40);
    addChild(right, 0);

    engine::Sprite* title = UiKit::sprite("titiel.png");
    title->setPosition(vs.width * 0.5f, vs.height - title->getBoundingBox().size.height * 0.6f);
    addChild(title, 0);

    navigator = FocusNavigator::attachTo(this, false);

    engine::MenuItemSprite* start = UiKit::button("startBT_up.png", "startBT_p.png", "start",
                                                  [this](engine::MenuItemSprite* s) { onPressStartBtn(s); });
    engine::Menu* startMenu = UiKit::menuOf(start);
    startMenu->setPosition(visible.getMidX(),
                           visible.getMinY() + start->getNormalImage()->getContentSize().height * 0.5f + 112);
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
    // The listener is tied to this layer in the scene graph, and its callback captures the layer
    // as a bare pointer, so it must not outlive the layer.
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    showAd("gamestart");

    // More, rate and share: icons standing on turning gears, in a row in the bottom-right corner.
    std::vector<UiKit::RowItem> row;
    // Kept beside row because the two lists hold different nodes: row has the gear slots, which
    // are what gets laid out, while the navigator needs the menu items standing on them.
    std::vector<engine::MenuItemSprite*> rounds;
    // The lambda itself captures locals by reference and is used only inside init. The action is
    // copied into the button's callback, since that runs long after init has returned.
    auto round = [&](const char* frame, const char* name, std::function<void()> action) {
        engine::MenuItemSprite* item =
            UiKit::button(frame, frame, name, [action](engine::MenuItemSprite*) { action(); });
        engine::Node* slot = UiKit::onGear(item, 150);
        slot->setScale(0.8f);
        addChild(slot, 5);
        row.push_back({slot});
        rounds.push_back(item);
    };
    round("more.png", "more", [this] { showAd("more"); });
    round("rate.png", "rate", [this] { showAd("rate"); });
    round("share.png", "share", [this] { share(); });
    // Starts one gap below zero because the loop adds a gap for each slot, one more than lies
    // between them. Three slots 100 wide give -8 + 3 × 108 = 316, which is 300 of slots and two
    // gaps of 8. Half of that, taken with the margin from the right edge, is the row's centre.
    float rowWidth = -8;
    for (const UiKit::RowItem& r : row) rowWidth += r.node->getBoundingBox().size.width + 8;
    UiKit::layoutRow(row, Vec2(visible.getMaxX() - margin - rowWidth * 0.5f, visible.getMinY() + 56), rowWidth, 8);
    for (engine::MenuItemSprite* item : rounds) navigator->add(item);

    engine::MenuItemSprite* settings =
        UiKit::button("settings_up.png", "settings_p.png", "settings", [this](engine::MenuItemSprite*) {
            MyAudioManager::getInstance()->playEffect("click_01.wav");
            openSettings();
        });
    engine::Menu* settingsMenu = UiKit::menuOf(settings);
    settingsMenu->setScale(0.8f);
    // 0.4 is half the width at the menu's scale of 0.8. A button 100 wide shows 80 wide, so its
    // centre lies 40 past the margin and its left edge exactly on it. Change the scale and this
    // factor together.
    settingsMenu->setPosition(visible.getMinX() + margin + settings->getContentSize().width * 0.4f,
                              visible.getMinY() + 56);
    addChild(settingsMenu, 5);
    navigator->add(settings);
    // Focus is given last, once all five buttons have been added, so the title opens with start
    // selected.
    navigator->focus(start);
    return true;
}

GameMainMenu::~GameMainMenu() {
    engine::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("startRes/startRes.plist");
    // The director and its texture cache are each tested for null, so the layer can also be
    // destroyed when one of them no longer exists.
    if (engine::Director* d = engine::Director::getInstance())
        if (engine::TextureCache* textures = d->getTextureCache())
            textures->removeTextureForKey("startRes/startRes.pvr.ccz");
}

void GameMainMenu::onPressStartBtn(engine::Ref*) {
    MyAudioManager::getInstance()->playEffect("click_01.wav");
    engine::Director::getInstance()->replaceScene(GameWorldMenu::createScene());
}

// The child's name is the guard: a second press while the panel is up adds nothing. It works only
// as long as SettingsLayer goes by this name.
void GameMainMenu::openSettings() {
    if (getChildByName("SettingsLayer")) return;
    addChild(SettingsLayer::create(), 100);
}

// openSettings either adds the panel or leaves the open one alone, so the lookup by name
// afterwards finds it in both cases. If no such panel is there, nothing more happens.
void GameMainMenu::openTouchEditor() {
    openSettings();
    if (auto* panel = dynamic_cast<SettingsLayer*>(getChildByName("SettingsLayer"))) panel->openTouchEditor();
}

// The result arrives through a callback, possibly after the scene has changed. The RefPtr captured
// in it keeps this layer alive until then, so capture is not called on a destroyed object.
void GameMainMenu::share() {
    engine::RefPtr<GameMainMenu> self(this);
    engine::Director::getInstance()->getRenderer()->captureScreen(
        [self](bool ok, const std::string& path) { self->capture(ok, path); }, std::string("screenshoot") + ".jpg");
}

// The path is not passed on: the host gets only the word "share". A failed capture ends here
// without a message.
void GameMainMenu::capture(bool succeeded, const std::string&) {
    if (succeeded) showAd("share");
}

void GameMainMenu::showAd(const std::string& methodName) { host::HostActivity::call(methodName); }
