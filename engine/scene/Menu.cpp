/*
 * Turns touches into selection and activation of the menu's child items, and lays those items out
 * in a column or row. Every touch handler picks its item through the same front-to-back hit test.
 * The tracking flag spans one touch from its beginning to its end or cancellation, while the
 * selected item may become null in between. The selection is a pointer without ownership, so
 * removing children has to clear it.
 */
#include "engine/scene/Menu.h"

#include "engine/scene/EventDispatcher.h"
#include "engine/scene/NodeServices.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) { return createAutoreleased<Menu>(items); }

bool Menu::init(const std::vector<MenuItem*>& items) {
    Layer::init();
    Size win = NodeServices::get()->getWinSize();
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    for (MenuItem* item : items)
        if (item) addChild(item, z++);

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    if (eventDispatcher_) eventDispatcher_->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

// Items are stacked from the top down, centred on the menu's origin.
void Menu::alignItemsVerticallyWithPadding(float padding) {
    sortAllChildren();
    // Starting at minus one padding cancels the extra one the loop adds. Two items 40 high with
    // padding 5 give -5 + 45 + 45 = 85, so their centres land at 22.5 and -22.5. This relies on
    // items having a centre anchor.
    float height = -padding;
    for (Node* c : children_) height += c->getContentSize().height * c->getScaleY() + padding;
    float y = height / 2;
    for (Node* c : children_) {
        float h = c->getContentSize().height * c->getScaleY();
        c->setPosition(0, y - h / 2);
        y -= h + padding;
    }
}

void Menu::alignItemsHorizontallyWithPadding(float padding) {
    sortAllChildren();
    float width = -padding;
    for (Node* c : children_) width += c->getContentSize().width * c->getScaleX() + padding;
    float x = -width / 2;
    for (Node* c : children_) {
        float w = c->getContentSize().width * c->getScaleX();
        c->setPosition(x + w / 2, 0);
        x += w + padding;
    }
}

MenuItem* Menu::itemForTouch(Touch* touch) {
    sortAllChildren();
    Vec2 p = touch->getLocation();
    // Front-most first.
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        // Testing in the item's own space keeps the hit area right when the item is scaled or
        // rotated.
        Vec2 local = item->convertToNodeSpace(p);
        const Size& s = item->getContentSize();
        if (Rect(0, 0, s.width, s.height).containsPoint(local)) return item;
    }
    return nullptr;
}

bool Menu::onTouchBegan(Touch* touch) {
    if (tracking_ || !enabled_) return false;
    // A hidden ancestor hides the menu too, so the whole parent chain must be visible.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    selectedItem_ = itemForTouch(touch);
    if (!selectedItem_) return false;
    tracking_ = true;
    selectedItem_->selected();
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_) return;
    MenuItem* current = itemForTouch(touch);
    if (current == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    // Null when the finger has slid off every item; tracking goes on, so sliding back selects
    // again.
    selectedItem_ = current;
    if (selectedItem_) selectedItem_->selected();
}

void Menu::onTouchEnded(Touch*) {
    if (!tracking_) return;
    tracking_ = false;
    RefPtr<Menu> keep(this);  // the item's callback may remove the menu
    if (RefPtr<MenuItem> item = selectedItem_) {
        // Cleared before the callback runs, so code called from it finds no stale selection; the
        // local reference keeps the item alive.
        selectedItem_ = nullptr;
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch*) {
    tracking_ = false;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = nullptr;
}

void Menu::removeChild(Node* child, bool cleanup) {
    if (child && child == selectedItem_) {
        selectedItem_ = nullptr;
        tracking_ = false;
    }
    Layer::removeChild(child, cleanup);
}

// The base version detaches children without going through removeChild, so the selection is
// dropped here as well.
void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    tracking_ = false;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onExit() {
    // Leaving the scene mid-touch unselects the item, so it is not still pressed when the menu
    // returns.
    if (tracking_) onTouchCancelled(nullptr);
    Layer::onExit();
}

}  // namespace engine
