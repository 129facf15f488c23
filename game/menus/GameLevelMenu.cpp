/*
 * Builds the panel on which a level of the chapter in BigLevel is picked, and starts the level
 * chosen. init lays out the background, the page view with its tiles, the arrows and the page
 * dots, and registers the playable tiles with both touch and the FocusNavigator. A finished touch
 * goes through onButtonClicked to onPressLevel, which checks the lives, records the choice and
 * replaces the scene. Leaving without a choice goes through close, which lets the parent world
 * menu refresh itself first. Behind the panel a repeating action sends bursts of moving sprites
 * across the layer.
 */
#include "game/menus/GameLevelMenu.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/core/Director.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/PageView.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneRoutes.h"
#include "game/core/VisibleRect.h"
#include "game/data/UserData.h"
#include "game/menus/GameWorldMenu.h"
#include "game/menus/LevelButton.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

GameLevelMenu* GameLevelMenu::create() { return engine::createAutoreleased<GameLevelMenu>(); }

// BigLevel must be set before this runs: it picks the background, the number of tiles, the keys
// the save is asked for and, later, the map.
bool GameLevelMenu::init() {
    if (!Layer::init()) return false;
    setName("GameLevelMenu");
    isGointoGame = false;
    isStartFromRecord = false;
    SmallLevel = 0;
    UiKit::swallowTouches(this);
    navigator = FocusNavigator::attachTo(this, true);
    navigator->setBack([this] { close(); });

    char name[48];
    std::snprintf(name, sizeof name, "smalllevel%d_bg.png", BigLevel);
    engine::Sprite* bg = UiKit::sprite(name);
    bg->setPosition(VisibleRect::center());
    addChild(bg, 0);

    engine::Sprite* panel = UiKit::sprite("select_smalllevel_bg.png");
    panel->setPosition(VisibleRect::center());
    addChild(panel, 2);
    const engine::Size ps = panel->getContentSize();

    engine::MenuItemSprite* closeItem =
        UiKit::button("select_x1.png", "select_x2.png", "close", [this](engine::MenuItemSprite*) { close(); });
    engine::Menu* closeMenu = UiKit::menuOf(closeItem);
    closeMenu->setPosition(ps.width - 10, ps.height - 60);
    panel->addChild(closeMenu, 5);

    // The delay stands first in the sequence, so the first burst comes one burstInterval after the
    // menu opens. The action runs on the background, a child of this layer. The sprites go in at
    // depth 1, between the background at 0 and the panel at 2.
    bg->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(burstInterval), engine::CallFunc::create([this] { addLiuXing(); }))));

    pageView = engine::PageView::create();
    pageView->setContentSize(engine::Size(ps.width * 0.9f, ps.height * 0.9f));
    pageView->setPosition(65, 0);
    panel->addChild(pageView, 2);

    // The tiles stand in a grid centred on the panel; the page arrows sit in the margins beside it.
    const engine::Size tile = UiKit::sprite("smalllevel_squar.png")->getContentSize();
    // Five tiles and the four gaps of 10 between them. The tile positions below use the same gap,
    // so a change to one needs the other.
    const float gridWidth = tile.width * 5 + 40;
    const float gridLeft = (ps.width - gridWidth) * 0.5f;
    leftArrow = UiKit::sprite("select_dir.png");
    leftArrow->setFlippedX(true);
    // The sprite is placed by its centre, so half its width plus 8 keeps it clear of the first
    // column; the right arrow mirrors this.
    leftArrow->setPosition(gridLeft - leftArrow->getContentSize().width * 0.5f - 8, ps.height * 0.5f);
    panel->addChild(leftArrow, 3);
    rightArrow = UiKit::sprite("select_dir.png");
    rightArrow->setPosition(gridLeft + gridWidth + rightArrow->getContentSize().width * 0.5f + 8, ps.height * 0.5f);
    panel->addChild(rightArrow, 3);

    engine::Node* holder = engine::Node::create();
    holder->setPosition(ps.width * 0.5f + 18, 50);
    panel->addChild(holder, 3);
    for (int i = 0; i < pageCount; ++i) {
        engine::Sprite* dot = UiKit::sprite("select_circile_up.png");
        const float spacing = dot->getContentSize().width + 10;
        // Centres the row of dots on the holder. With 2 pages the offsets are -0.5 and 0.5
        // spacings; with 3 they are -1, 0 and 1.
        const float offset =
            pageCount % 2 == 0 ? (i - (pageCount / 2 - 0.5f)) * spacing : (i - pageCount / 2) * spacing;
        dot->setPosition(offset, 0);
        holder->addChild(dot);
        dots.push_back(dot);
    }

    UserData* data = UserData::getInstance();
    const int last = levelsInChapter(BigLevel);
    const engine::Size pageSize = pageView->getContentSize();
    for (int p = 0; p < pageCount; ++p) {
        engine::Node* page = engine::Node::create();
        page->setContentSize(pageSize);
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < 5; ++c) {
                // Ten levels to a page, five to a row, counted from 1: page 1, row 1, column 2
                // gives 10 + 5 + 2 + 1 = 18.
                const int n = p * 10 + r * 5 + c + 1;
                // Leaves only the column loop; a following row then stops at its first column, as
                // its numbers are higher still.
                if (n > last) break;
                LevelButton* button = LevelButton::create("smalllevel_squar.png", pageView);
                const engine::Size bs = button->getContentSize();
                // onButtonClicked reads the level number back from this tag.
                button->setTag(n);
                button->setName(std::to_string(n));
                // gridLeft is measured on the panel but the tile lies inside the page view, so the
                // view's own x offset is taken off again to keep the grid between the arrows.
                button->setPosition(gridLeft - pageView->getPositionX() + bs.width * 0.5f + (bs.width + 10) * c,
                                    ps.height - 100 - bs.height * 0.5f - (bs.height + 30) * r);
                char key[32];
                std::snprintf(key, sizeof key, "c%d_level%d", BigLevel, n);
                // A level for which this is false gets a padlock and neither a touch listener nor
                // a navigator entry, so it can be reached by neither way.
                if (!data->isPassTheLevel(key)) {
                    engine::Sprite* lock = UiKit::sprite("small_lock.png");
                    lock->setPosition(bs.width * 0.5f, bs.height * 0.5f);
                    button->addChild(lock, 2);
                } else {
                    // Places for three stars, relative to the tile; the loop below indexes this
                    // table, so the saved count must not exceed 3.
                    static const Vec2 starAt[3] = {{31, 126}, {67, 133}, {103, 127}};
                    const int stars = data->getLevelStars(key);
                    for (int s = 0; s < stars; ++s) {
                        engine::Sprite* star = UiKit::sprite("smalllevel_star.png");
                        star->setPosition(starAt[s]);
                        button->addChild(star, 3);
                    }
                    button->addTouchEventListener([this](LevelButton* sender, LevelButton::TouchType type) {
                        onButtonClicked(sender, static_cast<int>(type));
                    });
                    const size_t pageIndex = static_cast<size_t>(p);
                    // The navigator's callback holds this reference, so the button stays alive for
                    // as long as the callback does.
                    engine::RefPtr<LevelButton> keep(button);
                    navigator->add(
                        button, [keep] { keep->fire(); },
                        [this, pageIndex] {
                        // Brings the tile's page into view, without starting a scroll when it is
                        // already the current one.
                        if (pageView->getCurrentPageIndex() != pageIndex) pageView->scrollToPage(pageIndex);
                        });
                }
                // A locked level shows its padlock alone: a number peeking out behind it reads as clutter.
                engine::Label* number = nullptr;
                if (data->isPassTheLevel(key))
                    number = engine::Label::createWithBMFont("fonts/score.fnt", std::to_string(n),
                                                             engine::TextHAlignment::CENTER);
                if (number) {
                    number->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
                    number->setPosition(bs.width * 0.5f, 70);
                    button->addChild(number, 1);
                }
                page->addChild(button);
            }
        }
        pageView->addPage(page);
    }
    pageView->addEventListener([this](engine::PageView* v, engine::PageView::EventType) { pageViewEvent(v, 0); });
    pageView->setCurrentPageIndex(0);
    pageView->setCustomScrollThreshold(kTurnThreshold);
    pageView->setUsingCustomScrollThreshold(true);
    // Called by hand so that arrows and dots match the first page before the player has turned
    // any.
    pageViewEvent(pageView, 0);
    // Added after the tiles, so the navigator receives the levels in number order and the close
    // button last.
    navigator->add(closeItem);

    UiKit::popIn(panel, Vec2(1.1f, 0.8f), Vec2(0.8f, 1.1f), Vec2(1, 1));
    return true;
}

// The order matters: changeUIs finds the world menu through getParent, which gives nothing once
// the layer is removed. The removal comes last because it may free this object.
void GameLevelMenu::close() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    changeUIs();
    removeFromParent();
}

// Touch phases other than ENDED are ignored, so one tap starts a level once and not on its way
// down too.
void GameLevelMenu::onButtonClicked(engine::Ref* sender, int touchType) {
    if (touchType != static_cast<int>(LevelButton::TouchType::ENDED)) return;
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    onPressLevel(static_cast<engine::Node*>(sender)->getTag());
}

// Without a life left it shows a message and returns before the choice is recorded, so the menu
// stays usable. Otherwise the level, the map name and the cleared record are all in place before
// the loading scene is created.
void GameLevelMenu::onPressLevel(int level) {
    UserData* data = UserData::getInstance();
    data->dealLifeTimeCheck();
    if (data->getCurrentLife() <= 0) {
        showMsg(kNoLifeMessage);
        return;
    }
    isGointoGame = true;
    SmallLevel = level;
    char map[64];
    // The map's name has an underscore before the level number and the save key in init has none:
    // chapter 2, level 7 is "maps/c2_level_7.tmx" here but "c2_level7" there.
    std::snprintf(map, sizeof map, "maps/c%d_level_%d.tmx", BigLevel, level);
    currentMapName = map;
    engine::log("mapName %s", currentMapName.c_str());
    // Chosen from the panel, a level always starts from its beginning.
    data->easeRecordLevel(currentMapName);
    engine::Director::getInstance()->replaceScene(createLoadingScene());
}

// Both arguments go unused: the page is read from pageView itself, which is what lets init call
// this directly. The left arrow hides on the first page and the right one on the last. A dot whose
// frame is not in the cache keeps the picture it has.
void GameLevelMenu::pageViewEvent(engine::Ref*, int) {
    if (pageCount < 2 || !pageView) return;
    const int page = static_cast<int>(pageView->getCurrentPageIndex());
    leftArrow->setVisible(page != 0);
    rightArrow->setVisible(page != pageCount - 1);
    for (int i = 0; i < static_cast<int>(dots.size()); ++i)
        if (auto* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(
                i == page ? "select_circile_p.png" : "select_circile_up.png"))
            dots[i]->setSpriteFrame(frame);
}

void GameLevelMenu::changeUIs() {
    // The cast gives null under any other kind of parent, and then nothing is refreshed.
    worldMenu = dynamic_cast<GameWorldMenu*>(getParent());
    if (worldMenu) worldMenu->resetUIs();
}

void GameLevelMenu::showMsg(const std::string& text) {
    UiKit::fadingMessage(this, text, 40, VisibleRect::center(), 1000000, false);
}

// Moves the star to new random heights until its box meets no star in liuXing; x stays as it was.
// The star must not be in the list yet, or it would overlap itself on every try. After 1000 tries
// it keeps the last height drawn.
void GameLevelMenu::setDifferentPos(engine::Sprite* star) {
    const engine::Size vs = VisibleRect::getVisibleRect().size;
    // Bounded, so a screen too small for the burst cannot hang the frame.
    for (int tries = 0; tries < 1000; ++tries) {
        const engine::Rect box = star->getBoundingBox();
        bool overlaps = std::any_of(liuXing.begin(), liuXing.end(),
                                    [&](engine::Sprite* other) { return other->getBoundingBox().intersectsRect(box); });
        if (!overlaps) return;
        const float r = static_cast<float>(engine::gameRandom().rand31()) * (1.0f / 2147483648.0f);
        // Heights run from 100 up to the top of the visible area: with a height of 720 and r = 0.5
        // this gives 620 * 0.5 + 100 = 410.
        star->setPositionY((vs.height - 100) * r + 100);
    }
}

void GameLevelMenu::addLiuXing() {
    engine::RandomSource& random = engine::gameRandom();
    const engine::Size vs = VisibleRect::getVisibleRect().size;
    // The remainder is 0 to 3, so a burst has 2 to 5 stars.
    const int count = 2 + random.rand31() % 4;
    for (int i = 0; i < count; ++i) {
        char frame[24];
        std::snprintf(frame, sizeof frame, "sl_lx_%d.png", random.rand31() % 3 + 1);
        engine::Sprite* star = UiKit::sprite(frame);
        const float r = static_cast<float>(random.rand31()) * (1.0f / 2147483648.0f);
        const float y = (vs.height - 100) * r + 100;
        const float w = star->getContentSize().width;
        float to;
        // 51 of the 100 remainders send the star from left to right, turned half round; the others
        // cross from right to left unturned. Both start and end a full sprite width beyond the
        // edge, out of sight.
        if (random.rand31() % 100 < 51) {
            star->setRotation(180);
            star->setPosition(-w, y);
            to = vs.width + w;
        } else {
            star->setPosition(vs.width + w, y);
            to = -w;
        }
        // Has to come before the MoveTo is built, which takes the star's height as its target and
        // so keeps the flight level.
        setDifferentPos(star);
        const float seconds = 1.0f + static_cast<float>(random.rand31() % 2);
        star->runAction(engine::Sequence::create(engine::MoveTo::create(seconds, Vec2(to, star->getPositionY())),
                                                 engine::CallFunc::create([this, star] {
                                                     auto it = std::find(liuXing.begin(), liuXing.end(), star);
                                                     // The star may no longer be in the list when its
                                                     // flight ends, so the result is tested before
                                                     // erasing.
                                                     if (it != liuXing.end()) liuXing.erase(it);
                                                     star->removeFromParent();
                                                 })));
        addChild(star, 1);
        liuXing.push_back(star);
    }
    // The list serves the overlap test within one burst, so the next one starts with it empty. The
    // stars themselves stay children of the layer until their own action removes them.
    liuXing.clear();
}
