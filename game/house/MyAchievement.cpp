/*
 * Runs one trophy: its icon, fill bar, pedestal, glass, animation and panel, and the claiming of
 * its reward. After createWithIDName the owner must add the trophy to the map and fill in its
 * texts and numbers before initDatas builds the parts; resetUI then fills the panel and can run
 * again when the stored count changes. Progress and the claimed flag live in UserData, and count
 * is a copy that updateText refreshes. isBusy keeps showDetail and hideDetail from cutting into
 * each other's fade.
 */
#include "game/house/MyAchievement.h"

#include <algorithm>
#include <cstdio>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/FadeTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "game/data/UserData.h"
#include "game/house/HouseLayer.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

MyAchievement* MyAchievement::createWithIDName(const std::string& id) {
    auto* a = new MyAchievement();
    if (!a->initMyAchievement(id)) {
        a->release();
        return nullptr;
    }
    a->autorelease();
    return a;
}

bool MyAchievement::initMyAchievement(const std::string& name) {
    // For CJ6 the frame is "CJ6_gray.png". If it cannot be used, the plain init() is tried, so a
    // trophy can exist without its picture.
    if (!initWithSpriteFrameName(name + "_gray" + ".png") && !init()) return false;  // the grey icon
    id = name;
    colorFrame = name + ".png";
    isBusy = false;
    setName(name);
    return true;
}

void MyAchievement::initDatas() {
    engine::Node* map = getParent();
    // Without a parent nothing is built and panel stays null, which makes resetUI, showDetail and
    // hideDetail return at once.
    if (!map) return;
    const int z = getLocalZOrder();
    progress = engine::ProgressTimer::create(UiKit::sprite(colorFrame));
    progress->setType(engine::ProgressTimer::Type::BAR);
    // The midpoint at the bottom and a change rate of 0 across and 1 up make the bar grow upwards.
    progress->setMidpoint(Vec2(0, 0));
    progress->setBarChangeRate(Vec2(0, 1));
    progress->setPosition(getPosition());
    map->addChild(progress, z);

    engine::Sprite* base = UiKit::sprite("cj_base.png");
    base->setPosition(progress->getPosition());
    // The parts are siblings of the trophy, layered around its own z. With the house's 10, the
    // pedestal is at 9, icon and bar at 10, glass and animation at 11, and the panel at 20.
    map->addChild(base, z - 1);
    engine::Sprite* glass = UiKit::sprite("cj_bl.png");
    glass->setPosition(base->getPosition());
    map->addChild(glass, z + 1);

    animation = engine::SkeletonAnimation::createWithJsonFile("animations/jiangbei/jiangbei.json",
                                                              "animations/jiangbei/jiangbei.atlas", 1);
    if (animation) {
        animation->setAnimation(0, "idle1", true);
        animation->setPosition(base->getPositionX(), base->getPositionY() + base->getContentSize().height * 0.5f);
        map->addChild(animation, z + 1);
    }

    panel = UiKit::sprite("chengjiu_bg.png");
    // Lets the fades, which run on the panel, reach its text and buttons too.
    panel->setCascadeOpacityEnabled(true);
    // Above the trophy with a gap, so the cup under its glass stays in view while the card is read.
    panel->setPosition(getPositionX(),
                       getPositionY() + getContentSize().height * 0.5f + panel->getContentSize().height * 0.5f + 70);
    panel->setVisible(false);
    panel->setName(id + "_panel");
    map->addChild(panel, z + 10);
    resetUI();
}

void MyAchievement::resetUI() {
    if (!panel) return;
    panel->removeAllChildren();
    // The old menu and label went with the panel's children, so both pointers must be renewed: the
    // menu's here, the label's below.
    rewardMenu = nullptr;
    const engine::Size ps = panel->getContentSize();
    engine::Sprite* tips = UiKit::sprite("chengjiu_tips.png");
    tips->setPosition(ps.width * 0.5f, ps.height);
    panel->addChild(tips, 1);

    // Plain white on the dark panel: nineteen panels are built with the house, so no outline.
    textLabel = engine::Label::createWithTTF("", UiKit::kFont, 20);
    if (!textLabel) textLabel = UiKit::label("", 20);
    textLabel->setAnchorPoint(Vec2(0.5f, 1));
    textLabel->setPosition(ps.width * 0.5f, ps.height - 50);
    textLabel->setName("text");
    panel->addChild(textLabel, 1);
    // Must come before the layout and the isFinished tests, because it gives the label its final
    // height and loads count.
    updateText();

    // The label hangs from its top edge, so this is the bottom of the text: in a panel 300 high
    // the top is at 250, and text 120 high leaves y0 at 130.
    const float y0 = textLabel->getPositionY() - textLabel->getContentSize().height;
    auto stamp = [this, ps](const char* frame, float y) {
        engine::Sprite* s = UiKit::sprite(frame);
        s->setPosition(ps.width * 0.5f, y - s->getContentSize().height * 0.5f - 5);
        s->setName(frame);
        panel->addChild(s, 1);
    };
    if (isFinished() && animation) animation->setAnimation(0, "idle2", true);
    // A claimed reward stays claimed, even when an edited save says the count fell short since.
    if (UserData::getInstance()->isAchievementRewarded(id)) {
        stamp("hasfinish.png", y0);
        return;
    }
    if (!isFinished()) {
        stamp("nofinish.png", y0);
        return;
    }
    engine::log("key %s", id.c_str());
    engine::MenuItemSprite* claim =
        UiKit::button("lingjiang_up.png", "lingjiang_p.png", "claim", [this](engine::MenuItemSprite*) {
            // The button goes with the panel's content; keep this trophy until the press is handled.
            engine::RefPtr<MyAchievement> keep(this);
            // Read before the menu is removed, so that the stamp can take its place.
            const Vec2 at = rewardMenu ? rewardMenu->getPosition() : Vec2::ZERO;
            getReward();
            if (rewardMenu) {
                rewardMenu->removeFromParent();
                rewardMenu = nullptr;
            }
            engine::Sprite* done = UiKit::sprite("hasfinish.png");
            done->setPosition(at);
            done->setName("hasfinish.png");
            panel->addChild(done, 1);
        });
    rewardMenu = UiKit::menuOf(claim);
    rewardMenu->setPosition(ps.width * 0.5f, y0 - claim->getContentSize().height * 0.5f);
    panel->addChild(rewardMenu, 2);
}

std::string MyAchievement::myWrap(const std::string& text, int width) {
    if (width <= 0) return text;
    std::string out;
    // "abcde" with width 2 becomes "ab", "cd" and "e" on three lines. Empty text still passes once
    // through the loop, so pop_back always has a newline to remove.
    for (size_t start = 0; start <= text.size(); start += static_cast<size_t>(width))
        out += text.substr(start, static_cast<size_t>(width)) + "\n";
    out.pop_back();
    return out;
}

void MyAchievement::updateText() {
    std::string text = title + "\n\n" + myWrap(description, 30) + "\n\n";
    count = UserData::getInstance()->getAchievementCount(id);
    // A count of 5 with a target of 20 gives 25. A target of 0 counts as full, which also avoids
    // dividing by zero.
    const float percent = target > 0 ? static_cast<float>(count) / static_cast<float>(target) * 100.0f : 100.0f;
    engine::log("p %f", percent);
    if (progress) progress->setPercentage(std::min(percent, 100.0f));
    char line[96];
    // Three ints of at most 11 characters each and the fixed text come to 55 characters, so the
    // buffer holds the longest case.
    std::snprintf(line, sizeof line, "Finish: %d / %d\nReward: %dG\n", count, target, reward);
    text += line;
    if (textLabel) textLabel->setString(text);
}

void MyAchievement::getReward() {
    UserData* data = UserData::getInstance();
    // A second press (or an edited save that says so) grants nothing more.
    if (data->isAchievementRewarded(id) || !isFinished()) return;
    engine::log("lingjiang");
    {
        UserData::Transaction claim;  // the flag, the coins and the coin counters are one save
        data->setAchievementRewarded(id);
        data->addCurrentCoins(reward);
        for (const char* coinsId : {"CJ9", "CJ10"}) {
            MyAchievement* t = house_ ? house_->findAchievement(coinsId) : nullptr;
            // The coin counters stop at their own trophy's target: 950 of 1000 plus a reward of
            // 100 is stored as 1000.
            const int max = t ? t->target : 0;
            if (t)
                data->setAchievementCount(
                    coinsId, std::min(max, UserData::saturatingAdd(data->getAchievementCount(coinsId), reward)));
        }
    }
    // The coin trophies are redrawn once their new counts are stored. This trophy is left out
    // because its button's callback swaps the button for the stamp itself; a rebuild here would
    // add a second stamp.
    if (house_)
        for (const char* coinsId : {"CJ9", "CJ10"})
            if (MyAchievement* t = house_->findAchievement(coinsId); t && t != this) t->resetUI();
}

void MyAchievement::showDetail() {
    // A call during a fade is refused, not queued. The house asks again in each frame, so a hero
    // who steps away during the fade-in has the panel closed once isBusy is cleared.
    if (isBusy || !panel || panel->isVisible()) return;
    panel->setVisible(true);
    isBusy = true;
    panel->stopAllActions();
    panel->setOpacity(0);
    panel->runAction(engine::Sequence::create(engine::FadeTo::create(0.1f, 200),
                                              engine::CallFunc::create([this] { isBusy = false; })));
}

void MyAchievement::hideDetail() {
    if (isBusy || !panel || !panel->isVisible()) return;
    isBusy = true;
    panel->stopAllActions();
    panel->setOpacity(255);
    panel->runAction(engine::Sequence::create(engine::FadeOut::create(0.1f), engine::CallFunc::create([this] {
                                                  panel->setVisible(false);
                                                  isBusy = false;
                                              })));
}
