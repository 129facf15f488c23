/*
 * Builds a shade, a panel, the question and two buttons, then waits for an answer from a tap or
 * from the keys. Both routes end in onYes() or onNo(), which remove the dialog from its parent;
 * onYes() then runs the stored callback, so that has to be set before the player answers.
 */
#include "game/ui/EnsureDialog.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/data/TextFactory.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

EnsureDialog* EnsureDialog::create() { return engine::createAutoreleased<EnsureDialog>(); }

bool EnsureDialog::init() {
    if (!Node::init()) return false;
    setName("EnsureDialog");
    UiKit::swallowTouches(this);
    const engine::Rect v = VisibleRect::getVisibleRect();
    if (auto* shade = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), v.size.width, v.size.height)) {
        shade->setPosition(v.origin);
        addChild(shade);
    }
    message = engine::Label::createWithTTF(TextFactory::getInstance()->getText("ensure"), UiKit::kFont, 50, 520,
                                           engine::TextHAlignment::CENTER);
    // The lines below use message unchecked, so a failed font load falls back to an empty label.
    if (!message) message = UiKit::label("", 50);
    // A panel with the question above its two answers.
    engine::Sprite* panel = UiKit::sprite("over_bg.png");
    panel->setScale(0.8f, 0.75f);
    panel->setPosition(v.getMidX(), v.getMidY());
    addChild(panel, 1001);
    message->setPosition(v.getMidX(), v.getMidY() + 50);
    message->setName("message");
    addChild(message, 1002);

    engine::MenuItemSprite* yes = UiKit::pillButton("Yes", 36, "yes", [this] { onYes(); });
    engine::MenuItemSprite* no = UiKit::pillButton("No", 36, "no", [this] { onNo(); });
    engine::Menu* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(60);
    menu->setScale(0.8f);
    menu->setPosition(v.getMidX(), v.getMidY() - 80);
    addChild(menu, 1003);

    navigator = FocusNavigator::attachTo(this, true);
    navigator->add(yes);
    navigator->add(no);
    // The focus starts on No, so a press key hit straight after opening declines.
    navigator->focus(no);
    navigator->setBack([this] { onNo(); });
    return true;
}

void EnsureDialog::onYes() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    // Removal can drop the last reference to the dialog, so the callback is copied and the dialog
    // held until this function ends. The callback runs after the removal, so whatever it opens
    // does not share the parent with this dialog.
    auto confirm = onConfirm_;
    engine::RefPtr<EnsureDialog> keep(this);
    removeFromParent();
    if (confirm) confirm();
}

void EnsureDialog::onNo() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    removeFromParent();
}
