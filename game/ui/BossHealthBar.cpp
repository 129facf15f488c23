/*
 * The frame, fill and name are built once and start hidden; show() then changes only the fill's
 * scale, the text and the visibility, so it is cheap to call repeatedly.
 */
#include "game/ui/BossHealthBar.h"

#include <algorithm>

#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "game/ui/UiKit.h"

BossHealthBar* BossHealthBar::create() { return engine::createAutoreleased<BossHealthBar>(); }

bool BossHealthBar::init() {
    if (!Node::init()) return false;
    setName("BossHealthBar");
    frame_ = UiKit::sprite("boss_bar.png");
    addChild(frame_, 0);
    fill_ = UiKit::sprite("boss_bar_fill.png");
    fillWidth_ = fill_->getContentSize().width;
    // Anchored at its left edge, the fill shrinks towards the left: 200 wide, it spans -100 to 100
    // when full and -100 to 0 at half.
    fill_->setAnchorPoint(engine::Vec2(0, 0.5f));
    fill_->setPosition(-fillWidth_ / 2, 0);
    addChild(fill_, 1);
    name_ = UiKit::label("", 26);
    name_->setPosition(0, 34);
    addChild(name_, 2);
    setVisible(false);
    return true;
}

const char* BossHealthBar::nameOf(GameObjectAIType ai) {
    switch (ai) {
    case Enemy_Ai_Boss1: return "Laser Guardian";
    case Enemy_Ai_Boss_Spider: return "Iron Spider";
    case Enemy_Ai_Boss_Orc: return "Ogre Chief";
    case Enemy_Ai_Boss_Monster: return "Night Horror";
    case Enemy_Ai_Boss_Computer: return "Station Core";
    default: return "Boss";
    }
}

void BossHealthBar::show(GameObjectAIType ai, int hp, int maxHp) {
    if (maxHp <= 0) return hide();
    const std::string name = nameOf(ai);
    if (name_->getString() != name) name_->setString(name);
    // 30 of 120 gives 0.25; hit points below zero give 0, and above the maximum 1.
    shown_ = std::clamp(float(hp) / float(maxHp), 0.0f, 1.0f);
    fill_->setScaleX(shown_);
    fill_->setVisible(shown_ > 0);
    setVisible(true);
}
