/*
 * Shows a finished level's outcome and saves what it earned. `showOn` puts the dialog on the
 * level's layer; from there `initUis` finds the level through its parent, builds the panel, the
 * button row and the four counts, and records the result. Saving happens while the dialog is being
 * built, so it doesn't depend on which button the player picks. The chapter, level and map name
 * come from shared variables, which still name the finished level until the next button advances
 * them.
 */
#include "game/ui/OverDialog.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "engine/action/Animate.h"
#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/actors/Hero.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/LevelServices.h"
#include "game/core/SceneFlow.h"
#include "game/core/VisibleRect.h"
#include "game/data/GameSettings.h"
#include "game/data/StatisticsManager.h"
#include "game/data/UserData.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/LevelExits.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
void click() { MyAudioManager::getInstance()->playEffect("click_02.wav"); }

// Chapter 2, level 5 gives `c2_level5`. Stars and opened levels are both stored under this form of
// key.
std::string levelKey(int chapter, int level) {
    char key[32];
    std::snprintf(key, sizeof key, "c%d_level%d", chapter, level);
    return key;
}
// `format` needs exactly one `%s`, since the key is the only argument passed to the log.
void openLevel(int chapter, int level, const char* format) {
    const std::string key = levelKey(chapter, level);
    UserData::getInstance()->setPassLevel(key);
    engine::log(format, key.c_str());
}
}  // namespace

OverDialog* OverDialog::create() { return engine::createAutoreleased<OverDialog>(); }

bool OverDialog::init() { return initDialog("OverDialog"); }

OverDialog* OverDialog::showOn(LevelServices* level) { return openOn<OverDialog>(level, 999999); }

// Each gold chest is worth 2000 and full health 4000, with the fraction dropped: 2 chests and 3 of
// 4 hp give 4000 + 3000 = 7000. A missing hero or a `maxHp` of 0 counts as no health, which also
// avoids a division by zero. `level` must not be null.
int OverDialog::scoreOf(LevelServices* level) {
    Hero* hero = level->getMyHero();
    const int health = hero && hero->maxHp > 0
                           ? static_cast<int>(static_cast<float>(hero->hp) / static_cast<float>(hero->maxHp) * 4000)
                           : 0;
    return level->getGoldChestCount() * 2000 + health;
}

// A win shows the full count. A loss first takes off `getShakenCoinsPicked`, then halves the rest
// and drops the fraction: 50 coins with 11 such picks give 39 * 0.5, shown as 19.
int OverDialog::coinsShown(LevelServices* level) {
    const int coins = level->getLevelCoins();
    return level->isWon() ? coins : static_cast<int>((coins - level->getShakenCoinsPicked()) * 0.5);
}

// The next level opens whatever the star count. In chapters 1 and 2, level 16 opens two: 1/16
// opens both 1/17 and 2/1, so level 17 is not needed to reach the next chapter. 1/17 opens 2/1 as
// well, and 3/16 opens nothing.
void OverDialog::storeWin(int chapter, int level, int stars) {
    UserData* data = UserData::getInstance();
    const std::string key = levelKey(chapter, level);
    const int stored = data->getStoredLevelStars(key);
    // A stored count out of range (an edited save) is put right by this write.
    const int sane = data->getLevelStars(key);
    // `max` keeps a better earlier result when the write is only there to correct the stored
    // count. With a sane count of 3 and a new result of 2, 3 is written if the stored value
    // differed; otherwise nothing is written.
    if (sane < stars || sane != stored) data->setLevelStar(key, std::max(sane, stars));
    if (chapter < 3) {
        if (level < 17) openLevel(chapter, level + 1, "next level %s");
        else if (level == 17) openLevel(chapter + 1, 1, "next level %s");
        else engine::log("last level");
    } else if (chapter == 3) {
        if (level < 16) openLevel(3, level + 1, "next level %s");
        else engine::log("last level");
    } else {
        engine::log("last level");
    }
    if (chapter < 3 && level == 16) openLevel(chapter + 1, 1, "16 level pass next biglevel %s");
}

void OverDialog::initUis() {
    // Works only once the dialog has been added to its parent. With no parent, or one that is not
    // a `LevelServices`, the cast gives null and nothing is built or saved.
    level = dynamic_cast<LevelServices*>(getParent());
    if (!level) return;
    LevelServices* layer = level;
    const engine::Rect v = VisibleRect::getVisibleRect();
    const Vec2 c(v.getMidX(), v.getMidY());
    const bool won = layer->isWon();

    engine::Sprite* shade = UiKit::shade(v);
    // Set before the fade, which starts from the current opacity: the shade goes from 160 down to
    // 100 in 1.5 seconds.
    shade->setOpacity(160);
    shade->runAction(engine::FadeTo::create(1.5f, 100));
    addChild(shade, 1000);

    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    panel->setPosition(c.x, c.y - 40);
    addChild(panel, 1001);
    const engine::Size ps = panel->getContentSize();
    const float W = ps.width, H = ps.height;

    // The panel reads top to bottom: the outcome's ribbon, the hero beside the counts, one row
    // of buttons inside the frame. Nothing leaves the panel but the stars above it, so the HUD's
    // counters stay readable behind the shade.
    engine::Sprite* infos = UiKit::sprite("infos.png");
    infos->setPosition(W * 0.5f + 70, 185);
    panel->addChild(infos, 1);

    engine::Sprite* line = UiKit::sprite(won ? "over_win_line.png" : "over_lose_line.png");
    line->setPosition(W * 0.5f + 40, 318);
    panel->addChild(line, 1);
    engine::Sprite* title = UiKit::sprite(won ? "over_win.png" : "over_lose.png");
    title->setPosition(line->getPosition());
    title->setName("title");
    panel->addChild(title, 2);
    engine::Sprite* figure = UiKit::sprite(won ? "over_win_role.png" : "over_lose_role.png");
    figure->setScale(0.6f);
    figure->setPosition(96, 192);
    figure->setName("figure");
    panel->addChild(figure, 2);
    // A play helped by an assist says so on its result.
    if (GameSettings::assistedPlay()) {
        engine::Label* mark = UiKit::label("Assist", 22);
        mark->setName("assistMark");
        mark->setPosition(80, H - 34);
        panel->addChild(mark, 3);
    }

    // Attached before the button loop, which registers each shown button with it.
    navigator = FocusNavigator::attachTo(this, true);
    const bool showSaveMe = !won && UserData::getInstance()->isRecordLevel(currentMapName);
    // Chapter 3, level 16 gets no next button, because `advanceLevel` has nowhere to go from
    // there.
    const bool showNext = won && !(BigLevel == 3 && SmallLevel == 16);
    struct Button {
        const char* frame;
        float turn;  // 0: no gear
        bool shown;
        std::function<void()> action;
    } buttons[] =
        {
            {"more.png", -150, true, [layer] { layer->showAd("more"); }},
            {"rate.png", -150, true, [layer] { layer->showAd("rate"); }},
            {"share.png", 150, true,
             [layer] {
        MyAudioManager::getInstance()->playEffect("photo.mp3");
        layer->share();
             }},
            {"reset.png", 150, true, [this] { retry(); }},
            {"home.png", -150, true,
             [layer] {
        click();
        LevelExits::goHome(layer);
             }},
      {"shop.png", 150, true,
       [layer] {
        click();
        layer->showShopLayer();
       }},
        {"save_me.png", 0, showSaveMe, [layer] { layer->showSelectResetDialog(); }},
        {"next.png", -150, showNext,
         [layer] {
        click();
        LevelExits::nextLevel(layer);
         }},
        };
    engine::MenuItemSprite* first = nullptr;
    engine::MenuItemSprite* home = nullptr;
    std::vector<UiKit::RowItem> row;
    for (const Button& b : buttons) {
        // A hidden button reaches neither the row nor the navigator, so it leaves no gap and
        // cannot take the focus.
        if (!b.shown) continue;
        std::string name(b.frame);
        // Cuts the four characters of `.png`, so `home.png` becomes `home`. The comparisons below
        // rely on these short names.
        name = name.substr(0, name.size() - 4);
        // Copied because `buttons` is local to this method, while the callback runs on a later
        // press.
        auto action = b.action;
        engine::MenuItemSprite* item =
            UiKit::button(b.frame, b.frame, name, [action](engine::MenuItemSprite*) { action(); });
        engine::Node* slot = b.turn != 0 ? UiKit::onGear(item, b.turn) : UiKit::holderOf(item);
        panel->addChild(slot, 4);
        // The ways on stand a little apart from the extras before them.
        row.push_back({slot, name == "reset" ? 28.0f : 0.0f});
        navigator->add(item);
        if (name == "home") home = item;
        // `next` stands after `reset` in the table and takes the first focus from it. On a loss,
        // or after the last level, `reset` keeps it.
        if (name == "next" || (!first && name == "reset")) first = item;
    }
    // The row fits the frame's inside (the board style's rim is about 24 points).
    UiKit::layoutRow(row, Vec2(W * 0.5f, 62), W - 64, 10);
    navigator->focus(first);
    navigator->setBack([home] {
        if (home) home->activate();
    });

    engine::log("baoxiang %d", layer->getGoldChestCount());
    const int coins = coinsShown(layer);
    // Each number starts right of its icon on the board (the icons at x 44 and 226).
    struct Count {
        int value;
        Vec2 at;
    } counts[] = {
        {layer->getGoldChestCount(), {76, 98}},
        {layer->getKilledEnemies(), {76, 42}},
        {scoreOf(layer), {258, 98}},
        {coins, {258, 42}},
    };
    // Matched to `counts` by index, so both lists must keep the same order and length.
    const char* names[] = {"chests", "kills", "score", "coins"};
    for (int i = 0; i < 4; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "x %d", counts[i].value);
        engine::Label* label = UiKit::label(text, 30);
        label->setAlignment(engine::TextHAlignment::LEFT);
        // Anchored at the middle of its left edge, so a longer number grows to the right and never
        // back over its icon.
        label->setAnchorPoint(Vec2(0, 0.5f));
        label->setPosition(counts[i].at);
        label->setName(names[i]);
        infos->addChild(label, 1);
    }
    if (!won) StatisticsManager::getInstance()->updateDieTimes(BigLevel, SmallLevel);
    // Passes on the same figure the board shows, so a loss hands over the reduced amount.
    StatisticsManager::getInstance()->updateGold(coins);

    if (won) {
        const int stars = layer->getStarCount();
        float x = 0;
        const float delays[3] = {1.0f, 1.5f, 2.0f};
        float firstWidth = 0;
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* holder = UiKit::sprite("star_bg.png");
            if (i == 0) {
                // Centred over the ribbon.
                firstWidth = holder->getContentSize().width;
                // One star width plus 10 left of the title; each later holder moves right by the
                // same step. With a width of 90 the three stand at -100, 0 and +100 from the
                // title, so the middle one is right above it.
                x = title->getPositionX() - firstWidth - 10;
            }
            holder->setPosition(x, H * 1.1f);
            holder->setName("star" + std::to_string(i + 1));
            panel->addChild(holder, 5);
            x += firstWidth + 10;
            // Only earned stars play the animation, starting after 1, 1.5 and 2 seconds. With 2
            // stars the third holder keeps its plain `star_bg.png` picture.
            if (stars >= i + 1)
                if (engine::Animate* anim = layer->getAnimation(11, "star_%d.png", 0.04f, 1, false, false))
                    holder->runAction(engine::Sequence::create(engine::DelayTime::create(delays[i]), anim));
        }
        storeWin(BigLevel, SmallLevel, stars);
    }

    UiKit::popIn(panel, Vec2(1.2f, 0.9f), Vec2(0.9f, 1.2f), Vec2(1, 1));
}

// Lives are brought up to date before they are read. A won level can be replayed without any life
// left, while a lost one needs at least one. The record flag is cleared before the scene is
// created, so the replay begins at the level's start.
void OverDialog::retry() {
    UserData* data = UserData::getInstance();
    data->dealLifeTimeCheck();
    if ((level && level->isWon()) || data->getCurrentLife() > 0) {
        click();
        MyAudioManager::getInstance()->stopMusic();
        isStartFromRecord = false;
        LevelExits::restartLevel();
    } else {
        showMsg(kNoLifeMessage);
    }
}

void OverDialog::showMsg(const std::string& text) {
    UiKit::fadingMessage(this, text, 40, VisibleRect::center(), 1000000, false);
}
