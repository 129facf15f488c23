/*
 * Keeps up to three pictures as children of the item and makes one of them visible at a time. Each
 * image setter goes through replaceImage to swap the child, and each change of picture or state
 * ends in updateImagesVisibility, which picks the picture again from enabled_ and selected_.
 */
#include "engine/scene/MenuItemSprite.h"

namespace engine {

namespace {
enum { kNormalTag = 0x1, kSelectedTag = 0x2, kDisabledTag = 0x3 };
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, const Callback& callback) {
    return create(normal, selected, nullptr, callback);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    return createAutoreleased<MenuItemSprite>(normal, selected, disabled, callback);
}

bool MenuItemSprite::init(Node* normal, Node* selected, Node* disabled, const Callback& callback) {
    if (!normal) return false;
    MenuItem::init(callback);
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

// Null empties the slot. A picture that already has a parent is refused and the slot keeps its old
// one, so passing the same node as normal and selected leaves the selected slot null and the
// normal picture is shown for both.
void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (slot == image) return;
    if (image) {
        // The same picture may not be a child twice; a shared picture stays with its first slot.
        if (image->getParent()) return;
        addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
    if (slot) removeChild(slot, true);
    slot = image;
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    if (normal_) setContentSize(normal_->getContentSize());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(selectedImage_, image, kSelectedTag);
    updateImagesVisibility();
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(disabled_, image, kDisabledTag);
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool on) {
    if (enabled_ == on) return;
    MenuItem::setEnabled(on);
    updateImagesVisibility();
}

// Disabled wins over selected: a disabled item without a disabled picture shows the normal one,
// even if selected_ is still set.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!enabled_ && disabled_) shown = disabled_;
    else if (enabled_ && selected_ && selectedImage_) shown = selectedImage_;
    for (Node* n : {normal_, selectedImage_, disabled_})
        if (n) n->setVisible(n == shown);
}

}  // namespace engine
