#include "game/ui/EnsureDialog.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "game/core/VisibleRect.h"
#include "game/audio/MyAudioManager.h"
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
    message = engine::Label::createWithTTF(TextFactory::getInstance()->getText("ensure"), UiKit::kFont, 50, 800,
                                           engine::TextHAlignment::CENTER);
    if (!message) message = UiKit::label("", 50);
    message->setPosition(v.size.width * 0.5f, v.size.height * 0.4f);
    message->setName("message");
    addChild(message, 1002);

    engine::MenuItemLabel* yes = UiKit::labelButton("Yes", 45, "yes", [this] { onYes(); });
    engine::MenuItemLabel* no = UiKit::labelButton("No", 45, "no", [this] { onNo(); });
    engine::Menu* menu = engine::Menu::create(yes, no);
    menu->alignItemsHorizontallyWithPadding(100);
    menu->setPosition(message->getPositionX(), message->getPositionY() - 20);
    addChild(menu, 1003);

    navigator = FocusNavigator::attachTo(this, true);
    navigator->add(yes);
    navigator->add(no);
    navigator->focus(no);
    navigator->setBack([this] { onNo(); });
    return true;
}

void EnsureDialog::onYes() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    auto confirm = onConfirm_;
    engine::RefPtr<EnsureDialog> keep(this);
    removeFromParent();
    if (confirm) confirm();
}

void EnsureDialog::onNo() {
    MyAudioManager::getInstance()->playEffect("click_02.wav");
    removeFromParent();
}
