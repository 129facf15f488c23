#include "game/ui/OverDialog.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/DelayTime.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "engine/action/Animate.h"
#include "game/actors/Hero.h"
#include "game/core/SceneFlow.h"
#include "game/core/VisibleRect.h"
#include "game/audio/MyAudioManager.h"
#include "game/data/GameSettings.h"
#include "game/data/StatisticsManager.h"
#include "game/data/UserData.h"
#include "game/core/LevelServices.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/LevelExits.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
void click() { MyAudioManager::getInstance()->playEffect("click_02.wav"); }

std::string levelKey(int chapter, int level) {
    char key[32];
    std::snprintf(key, sizeof key, "c%d_level%d", chapter, level);
    return key;
}
void openLevel(int chapter, int level, const char* format) {
    const std::string key = levelKey(chapter, level);
    UserData::getInstance()->setPassLevel(key);
    engine::log(format, key.c_str());
}
}  // namespace

OverDialog* OverDialog::create() { return engine::createAutoreleased<OverDialog>(); }

bool OverDialog::init() { return initDialog("OverDialog"); }

OverDialog* OverDialog::showOn(LevelServices* level) { return openOn<OverDialog>(level, 999999); }

int OverDialog::scoreOf(LevelServices* level) {
    Hero* hero = level->getMyHero();
    const int health = hero && hero->maxHp > 0 ? static_cast<int>(static_cast<float>(hero->hp) / static_cast<float>(hero->maxHp) * 4000) : 0;
    return level->getGoldChestCount() * 2000 + health;
}

int OverDialog::coinsShown(LevelServices* level) {
    const int coins = level->getLevelCoins();
    return level->isWon() ? coins : static_cast<int>((coins - level->getShakenCoinsPicked()) * 0.5);
}

void OverDialog::storeWin(int chapter, int level, int stars) {
    UserData* data = UserData::getInstance();
    const std::string key = levelKey(chapter, level);
    const int stored = data->getStoredLevelStars(key);
    // A stored count out of range (an edited save) is put right by this write.
    const int sane = data->getLevelStars(key);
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
    level = dynamic_cast<LevelServices*>(getParent());
    if (!level) return;
    LevelServices* layer = level;
    const engine::Rect v = VisibleRect::getVisibleRect();
    const Vec2 c(v.getMidX(), v.getMidY());
    const bool won = layer->isWon();

    engine::Sprite* shade = UiKit::shade(v);
    shade->setOpacity(160);
    shade->runAction(engine::FadeTo::create(1.5f, 100));
    addChild(shade, 1000);

    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    panel->setPosition(c.x, c.y - 40);
    addChild(panel, 1001);
    const engine::Size ps = panel->getContentSize();
    const float W = ps.width, H = ps.height;

    engine::Sprite* infos = UiKit::sprite("infos.png");
    infos->setPosition(W * 0.5f + 40, H * 0.4f - 30);
    panel->addChild(infos, 1);

    engine::Sprite* line = UiKit::sprite(won ? "over_win_line.png" : "over_lose_line.png");
    line->setPosition(285, 331);
    panel->addChild(line, 1);
    engine::Sprite* title = UiKit::sprite(won ? "over_win.png" : "over_lose.png");
    title->setPosition(line->getPosition());
    panel->addChild(title, 2);
    engine::Sprite* figure = UiKit::sprite(won ? "over_win_role.png" : "over_lose_role.png");
    figure->setPosition(W * 0.2f + 5, line->getPositionY() + line->getContentSize().height * 0.5f + 50);
    panel->addChild(figure, 2);
    // A play helped by an assist says so on its result.
    if (GameSettings::assistedPlay()) {
        engine::Label* mark = UiKit::label("Assist", 22);
        mark->setName("assistMark");
        mark->setPosition(W - 80, H - 30);
        panel->addChild(mark, 3);
    }

    navigator = FocusNavigator::attachTo(this, true);
    const bool showSaveMe = !won && UserData::getInstance()->isRecordLevel(currentMapName);
    const bool showNext = won && !(BigLevel == 3 && SmallLevel == 16);
    struct Button {
        const char* frame;
        Vec2 at;
        float turn;  // 0: no gear
        bool shown;
        std::function<void()> action;
    } buttons[] = {
        {"more.png", {28, 255}, -150, true, [layer] { layer->showAd("more"); }},
        {"rate.png", {470, 28}, -150, true, [layer] { layer->showAd("rate"); }},
        {"reset.png", {28, 155}, 150, true, [this] { retry(); }},
        {"save_me.png", {320, 20}, 0, showSaveMe, [layer] { layer->showSelectResetDialog(); }},
        {"home.png", {116, 111}, -150, true, [layer] {
             click();
             LevelExits::goHome(layer);
         }},
        {"share.png", {155, 18}, 150, true, [layer] {
             MyAudioManager::getInstance()->playEffect("photo.mp3");
             layer->share();
         }},
        {"next.png", {651, 156}, -150, showNext, [layer] {
             click();
             LevelExits::nextLevel(layer);
         }},
        {"shop.png", {564, 102}, 150, true, [layer] {
             click();
             layer->showShopLayer();
         }},
    };
    engine::MenuItemSprite* first = nullptr;
    engine::MenuItemSprite* home = nullptr;
    for (const Button& b : buttons) {
        if (!b.shown) continue;
        if (b.turn != 0) {
            engine::Sprite* gear = UiKit::gear(b.turn);
            gear->setPosition(b.at);
            panel->addChild(gear, 3);
        }
        std::string name(b.frame);
        name = name.substr(0, name.size() - 4);
        auto action = b.action;
        engine::MenuItemSprite* item = UiKit::button(b.frame, b.frame, name, [action](engine::MenuItemSprite*) { action(); });
        engine::Menu* menu = UiKit::menuOf(item);
        menu->setPosition(b.at);
        panel->addChild(menu, 4);
        navigator->add(item);
        if (name == "home") home = item;
        if (name == "next" || (!first && name == "reset")) first = item;
    }
    navigator->focus(first);
    navigator->setBack([home] {
        if (home) home->activate();
    });

    engine::log("baoxiang %d", layer->getGoldChestCount());
    const int coins = coinsShown(layer);
    struct Count {
        int value;
        bool centred;
        Vec2 at;
    } counts[] = {
        {layer->getGoldChestCount(), true, {108, 115}},
        {layer->getKilledEnemies(), true, {100, 28}},
        {scoreOf(layer), false, {274, 115}},
        {coins, false, {231, 27}},
    };
    const char* names[] = {"chests", "kills", "score", "coins"};
    for (int i = 0; i < 4; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "x %d", counts[i].value);
        engine::Label* label = UiKit::label(text, 30);
        label->setAlignment(counts[i].centred ? engine::TextHAlignment::CENTER : engine::TextHAlignment::LEFT);
        label->setAnchorPoint(counts[i].centred ? Vec2(0.5f, 0.5f) : Vec2(0, 0.5f));
        label->setPosition(counts[i].at);
        label->setName(names[i]);
        infos->addChild(label, 1);
    }
    if (!won) StatisticsManager::getInstance()->updateDieTimes(BigLevel, SmallLevel);
    StatisticsManager::getInstance()->updateGold(coins);

    if (won) {
        const int stars = layer->getStarCount();
        float x = W * 0.4f;
        const float delays[3] = {1.0f, 1.5f, 2.0f};
        float firstWidth = 0;
        for (int i = 0; i < 3; ++i) {
            engine::Sprite* holder = UiKit::sprite("star_bg.png");
            if (i == 0) firstWidth = holder->getContentSize().width;
            holder->setPosition(x, H * 1.1f);
            holder->setName("star" + std::to_string(i + 1));
            panel->addChild(holder, 5);
            x += firstWidth + 10;
            if (stars >= i + 1)
                if (engine::Animate* anim = layer->getAnimation(11, "star_%d.png", 0.04f, 1, false, false))
                    holder->runAction(engine::Sequence::create(engine::DelayTime::create(delays[i]), anim));
        }
        storeWin(BigLevel, SmallLevel, stars);
    }

    UiKit::popIn(panel, Vec2(1.2f, 0.9f), Vec2(0.9f, 1.2f), Vec2(1, 1));
}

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
