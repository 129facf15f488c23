/*
 * Builds the parts that menus and dialogs are assembled from, as functions that keep no state
 * between calls. Pictures come from sprite() and words from label(); neither returns null, so the
 * builders on top of them use the results unchecked. The fitting functions read content sizes,
 * which means text has to be set, and a label put on its plate, before its width is fitted.
 */
#include "game/ui/UiKit.h"

#include <algorithm>

#include "engine/action/CallFunc.h"
#include "engine/action/FadeOut.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/RotateBy.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemLabel.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"

using engine::Vec2;

engine::Sprite* UiKit::sprite(const std::string& frame) {
    if (engine::Sprite* s = engine::Sprite::createWithSpriteFrameName(frame)) return s;
    // Code that divides by a picture's size has to test it first, as shade and coverView do, since
    // the empty sprite has no picture to take a size from.
    engine::log("ui: sprite frame \"%s\" is not loaded; drawn empty", frame.c_str());
    return engine::Sprite::create();
}

engine::MenuItemSprite* UiKit::button(const std::string& normal, const std::string& pressed, const std::string& name,
                                      std::function<void(engine::MenuItemSprite*)> onPress) {
    engine::MenuItemSprite* item = nullptr;
    // Three separate sprites, the last two from the same frame, because a node can have only one
    // parent.
    item = engine::MenuItemSprite::create(sprite(normal), sprite(pressed), sprite(pressed),
                                          [onPress](engine::Ref* sender) {
        if (onPress) onPress(static_cast<engine::MenuItemSprite*>(sender));
    });
    // The pressed picture is drawn larger: centre both on the item so it grows in place.
    engine::Size size = item->getNormalImage()->getContentSize();
    for (engine::Node* image : {item->getNormalImage(), item->getSelectedImage(), item->getDisabledImage()}) {
        if (!image) continue;
        image->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // The middle is that of the normal picture: at 100 by 60 the pictures all sit at (50, 30),
        // and a larger pressed one spills over equally on opposite sides.
        image->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
    item->setName(name);
    return item;
}

engine::Menu* UiKit::menuOf(engine::MenuItemSprite* item) {
    engine::Menu* menu = engine::Menu::create(item);
    // Keeps the item's coordinates equal to the parent's; onGear and holderOf move the menu to the
    // middle of their slot afterwards.
    menu->setPosition(Vec2::ZERO);
    return menu;
}

engine::Label* UiKit::label(const std::string& text, float size) {
    // Styled while empty, so the text is drawn into its texture once.
    engine::Label* l = engine::Label::createWithTTF("", kFont, size);
    if (!l) return engine::createAutoreleased<engine::Label>();  // no font: an empty, harmless node
    l->setAlignment(engine::TextHAlignment::CENTER);
    l->enableOutline(engine::Color4B(28, 32, 48, 255), 2);
    l->setString(text);
    return l;
}

engine::MenuItemSprite* UiKit::pillButton(const std::string& text, float size, const std::string& name,
                                          std::function<void()> onPress) {
    engine::MenuItemSprite* item = button("pill_up.png", "pill_p.png", name, [onPress](engine::MenuItemSprite*) {
        if (onPress) onPress();
    });
    const engine::Size s = item->getContentSize();
    engine::Label* words = label(text, size);
    // Needs the item's own content size, so the words are placed in the item's coordinates, 2
    // points above its middle.
    words->setPosition(s.width * 0.5f, s.height * 0.5f + 2);
    words->setName("text");
    item->addChild(words, 5);
    // Leaves 20 points free at either end: on a pill 200 wide, text 240 wide is scaled by 160 /
    // 240, about 0.67.
    fitWidth(words, s.width - 40);
    return item;
}

engine::MenuItemLabel* UiKit::labelButton(const std::string& text, float size, const std::string& name,
                                          std::function<void()> onPress) {
    auto* item = engine::MenuItemLabel::create(label(text, size), [onPress](engine::Ref*) {
        if (onPress) onPress();
    });
    item->setName(name);
    return item;
}

engine::Label* UiKit::fadingMessage(engine::Node* parent, const std::string& text, float size, const Vec2& at, int z,
                                    bool removeWhenFaded) {
    engine::Label* l = label(text, size);
    l->setPosition(at);
    l->setName("message");
    // The removal comes last in the sequence, after the 2 s fade, as the label has left the tree
    // once it has run.
    if (removeWhenFaded)
        l->runAction(engine::Sequence::create(engine::FadeOut::create(2),
                                              engine::CallFunc::create([l] { l->removeFromParent(); })));
    else l->runAction(engine::FadeOut::create(2));
    // With a null parent the label is in no tree, and the caller has to add it before the
    // autorelease pool lets it go.
    if (parent) parent->addChild(l, z);
    return l;
}

engine::Sprite* UiKit::gear(float degreesPerSecond) {
    engine::Sprite* g = sprite("chilun.png");
    // One turn of `degreesPerSecond` lasts 1 s and repeats without a pause: 90 makes a full circle
    // in 4 s, and a negative value turns the other way.
    g->runAction(engine::RepeatForever::create(engine::RotateBy::create(1, degreesPerSecond)));
    return g;
}

// ScaleTo aims at absolute scales, so the scale the node had before is lost: a panel that should
// end at 0.8 must pass 0.8 as `rest`.
void UiKit::popIn(engine::Node* node, Vec2 a, Vec2 b, Vec2 rest) {
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, a.x, a.y),
                                             engine::ScaleTo::create(0.1f, b.x, b.y),
                                             engine::ScaleTo::create(0.2f, rest.x, rest.y)));
}

engine::Sprite* UiKit::shade(const engine::Rect& area, float over) {
    engine::Sprite* s = sprite("empty.png");
    const engine::Size es = s->getContentSize();
    // Each axis gets its own scale, as a plain shade may be distorted: a 32 by 32 picture over an
    // area of 960 by 640 is scaled by 30 and 20.
    if (es.width > 0 && es.height > 0)
        s->setScale(area.size.width * over / es.width, area.size.height * over / es.height);
    s->setPosition(area.getMidX(), area.getMidY());
    return s;
}

void UiKit::coverView(engine::Sprite* backdrop) {
    if (!backdrop) return;
    const engine::Size bs = backdrop->getContentSize();
    if (bs.width <= 0 || bs.height <= 0) return;
    const engine::Size view = engine::Director::getInstance()->getVisibleSize();
    // The larger ratio covers both sides without distorting the picture, and the 1 forbids
    // shrinking. A 1280 by 720 picture in a 1600 by 720 view gets 1.25, and its height overflows
    // to 900.
    const float scale = std::max({1.0f, view.width / bs.width, view.height / bs.height});
    if (scale != 1.0f) backdrop->setScale(scale);
}

void UiKit::countOnPlate(engine::Sprite* plate, engine::Label* count) {
    const engine::Size ps = plate->getContentSize();
    const float icon = ps.height;  // the plate's icon is drawn in a square of its height
    count->setAlignment(engine::TextHAlignment::LEFT);
    // Anchored at its left edge, so a longer number grows away from the icon.
    count->setAnchorPoint(Vec2(0, 0.5f));
    count->setPosition(icon + 4, ps.height * 0.5f);
    plate->addChild(count);
    // Has to follow addChild, because refitCount finds the plate through the label's parent.
    refitCount(count);
}

void UiKit::refitCount(engine::Label* count) {
    if (const engine::Node* plate = count->getParent()) {
        const engine::Size ps = plate->getContentSize();
        // The 14 is the 4 points between icon and text plus 10 at the plate's end: a plate of 160
        // by 40 leaves 106 for the text, from 44 to 150.
        fitWidth(count, ps.width - ps.height - 14);
    }
}

void UiKit::fitWidth(engine::Label* label, float width) {
    const float w = label->getContentSize().width;
    // The content size leaves out the label's scale, so text that has become shorter returns to 1
    // here. Any other scale set on the label is replaced.
    label->setScale(w > width && w > 0 ? width / w : 1.0f);
}

engine::Node* UiKit::onGear(engine::MenuItemSprite* item, float degreesPerSecond) {
    engine::Sprite* cog = gear(degreesPerSecond);
    engine::Node* slot = engine::Node::create();
    const engine::Size s = cog->getContentSize();
    slot->setContentSize(s);
    slot->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    cog->setPosition(s.width * 0.5f, s.height * 0.5f);
    slot->addChild(cog, 0);
    // The menu is the gear's sibling, not its child, so the button stays upright while the gear
    // turns; z 1 keeps it in front.
    engine::Menu* menu = menuOf(item);
    menu->setPosition(s.width * 0.5f, s.height * 0.5f);
    slot->addChild(menu, 1);
    return slot;
}

engine::Node* UiKit::holderOf(engine::MenuItemSprite* item) {
    engine::Node* slot = engine::Node::create();
    const engine::Size s = item->getContentSize();
    slot->setContentSize(s);
    // The middle anchor is what layoutRow expects, since it places nodes by their centre.
    slot->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    engine::Menu* menu = menuOf(item);
    menu->setPosition(s.width * 0.5f, s.height * 0.5f);
    slot->addChild(menu);
    return slot;
}

void UiKit::layoutRow(const std::vector<RowItem>& items, const Vec2& centre, float maxWidth, float gap) {
    if (items.empty()) return;
    float width = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        const engine::Node* n = items[i].node;
        width += n->getContentSize().width * n->getScaleX();
        // Counted only between nodes, so `extraGap` of the first item has no effect.
        if (i > 0) width += gap + items[i].extraGap;
    }
    // Nodes of 100, 100 and 100 with a gap of 20 and 10 extra before the third make 350; a
    // `maxWidth` of 280 gives 0.8, so nodes become 80 wide and the gaps 16 and 24, 280 in all.
    const float fit = width > maxWidth && width > 0 ? maxWidth / width : 1.0f;
    float x = centre.x - width * fit * 0.5f;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* n = items[i].node;
        if (i > 0) x += (gap + items[i].extraGap) * fit;
        const float w = n->getContentSize().width * n->getScaleX() * fit;
        // Multiplied into the node's own scale, so laying out the same nodes again starts from the
        // shrunken size.
        n->setScale(n->getScaleX() * fit, n->getScaleY() * fit);
        n->setPosition(x + w * 0.5f, centre.y);
        x += w;
    }
}

void UiKit::swallowTouches(engine::Node* node) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->setClaimsEveryTouch(true);
    // Returning true claims the touch, and with swallowing on it goes no further to listeners
    // behind.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    // Scene graph priority follows the drawing order, so buttons drawn above `node` are still
    // asked before it.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, node);
}
