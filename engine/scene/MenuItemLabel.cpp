/*
 * Turns one child node into a button whose state shows in the item's own scale and colour. init
 * switches on cascading before setLabel adds the child, so the label takes the item's colour and
 * opacity as soon as it is inserted.
 */
#include "engine/scene/MenuItemLabel.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, const Callback& callback) {
    return createAutoreleased<MenuItemLabel>(label, callback);
}

bool MenuItemLabel::init(Node* label, const Callback& callback) {
    if (!label) return false;
    MenuItem::init(callback);
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (!label || label == label_ || label->getParent()) return;
    if (label_) removeChild(label_, true);
    label_ = label;
    addChild(label);
    label->setAnchorPoint(Vec2(0, 0));
    label->setPosition(0, 0);
    setContentSize(label->getContentSize());
}

// Grows about its centre: the item's anchor is its middle.
void MenuItemLabel::selected() {
    if (!enabled_) return;
    // Stored only on the first of repeated calls, so growth never compounds: an item at scale 2
    // stays at 2.4 instead of reaching 2.88.
    if (!selected_) originalScale_ = getScaleX();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    // Without this check, an item that was never selected would be reset to a stale
    // originalScale_.
    if (!selected_) return;
    MenuItem::unselected();
    setScale(originalScale_);
}

void MenuItemLabel::setEnabled(bool on) {
    if (enabled_ == on) return;
    if (!on) {
        colorBackup_ = getColor();
        setColor(disabledColor_);
    } else {
        setColor(colorBackup_);
    }
    MenuItem::setEnabled(on);
}

}  // namespace engine
