/*
 * Runs a pop-up in which the player picks one item from a few cards. The subclass supplies the
 * differences through virtual methods: kind, pictures, captions, places, ownership and what using
 * an item means. addActionLayer builds the cards, records each place in positions() and sets the
 * marker on the item in use. A tap travels from onPressLevel through getButtonMsg to selectItem,
 * which either moves the marker and calls use, or shows the not-bought message. Item numbers on
 * buttons, pictures and table rows start at 1, indices at 0.
 */
#include "game/menus/ItemSelectLayer.h"

#include <cstdlib>

#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
// The item number a button carries, as text.
class ItemNumber : public engine::Ref {
public:
    explicit ItemNumber(std::string text) : text(std::move(text)) {}
    std::string text;
};
}  // namespace

// The order matters: initPre clears the stored places and addActionLayer fills them. Both call the
// subclass's virtual methods, which works here because init runs on a finished object and would
// not from a constructor.
bool ItemSelectLayer::init() {
    if (!Layer::init()) return false;
    initPre();
    addActionLayer();
    return true;
}

void ItemSelectLayer::initPre() {
    // The array belongs to the subclass and can outlive this layer, as the global one for heroes
    // does, so places from an earlier opening are wiped. It has eight entries, which is the upper
    // limit for kind().count.
    positions().fill(Vec2::ZERO);
    UserData::getInstance()->buyWeaponIndex(0);  // the first weapon is always owned
    const engine::Rect v = VisibleRect::getVisibleRect();
    engine::Sprite* dim = UiKit::shade(v, 2);
    // Dark enough that the chapter menu behind reads as behind: its panel and buttons recede.
    dim->setOpacity(190);
    addChild(dim, -1);
}

void ItemSelectLayer::addActionLayer() {
    UiKit::swallowTouches(this);
    navigator = FocusNavigator::attachTo(this, true);
    const engine::Size vs = VisibleRect::getVisibleRect().size;
    panel = UiKit::sprite("select_smalllevel_bg.png");
    // Takes off the tenth of the height by which GameWorldMenu::addPopup raises the whole layer.
    // At a height of 640 the layer sits at 64 and the panel at 256 within it, which puts it at
    // 320, the middle of the screen.
    panel->setPosition(vs.width * 0.5f, vs.height * 0.5f - vs.height * 0.1f);
    addChild(panel, 50, 3000);
    const engine::Size ps = panel->getContentSize();

    // Shared by the close button and the navigator's back action, so both ways out sound and
    // behave the same.
    auto close = [this] {
        MyAudioManager::getInstance()->playEffect("click_02.wav");
        removeFromParent();
    };
    engine::MenuItemSprite* closeItem =
        engine::MenuItemSprite::create(UiKit::sprite("select_x1.png"), UiKit::sprite("select_x2.png"),
                                       UiKit::sprite("select_x1.png"), [close](engine::Ref*) { close(); });
    closeItem->setName("close");
    engine::Menu* closeMenu = engine::Menu::create(closeItem);
    closeMenu->setPosition(ps.width - 10, ps.height - 60);
    panel->addChild(closeMenu, 40);
    navigator->setBack(close);

    const Kind& k = kind();
    equipedIcon = UiKit::sprite("shop_equipedIcon.png");
    equipedIcon->setScale(k.scale);
    panel->addChild(equipedIcon, 30);

    engine::MenuItemSprite* focusFirst = nullptr;
    for (int i = 0; i < k.count; ++i) {
        const int n = i + 1;
        engine::Sprite* background = UiKit::sprite("shop_itemBg_selectBg.png");
        background->setScale(k.scale);
        const std::string pic = picture(n);
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            UiKit::sprite(pic), UiKit::sprite(pic), [this](engine::Ref* sender) { onPressLevel(sender); });
        auto* number = new ItemNumber(std::to_string(n));
        item->setUserObject(number);
        number->release();                             // the item holds it now
        item->setName(pic.substr(0, pic.size() - 4));  // "hero2", "heroShadow2", "weapon5"
        item->setScale(k.scale);
        item->setCascadeOpacityEnabled(true);  // the item's pictures fade with it
        if (isDimmed(i)) item->setOpacity(100);
        engine::Menu* menu = engine::Menu::create(item);
        const Vec2 p = itemPosition(i, background->getBoundingBox().size);
        // Kept for placeMarker, which later needs the card's place by index alone.
        positions()[i] = p;
        background->setPosition(p);
        menu->setPosition(p);
        panel->addChild(background, 10);
        // The tag is the kind's base plus the number from 1: the heroes, with base 3200, get 3201
        // to 3204.
        panel->addChild(menu, 10, k.tagBase + n);
        if (const std::string text = caption(i); !text.empty()) {
            engine::Label* line = UiKit::label(text, 22);
            line->setAnchorPoint(Vec2(0.5f, 1));
            // The anchor is the middle of the text's top edge, so the caption hangs down from 4
            // below the card and a second line with the price grows away from it.
            line->setPosition(p.x, p.y - background->getBoundingBox().size.height * 0.5f - 4);
            line->setName("caption" + std::to_string(n));
            panel->addChild(line, 12);
            // A caption may be 30 wider than its card. Hero cards stand 40 apart, so even two
            // full-width captions keep 10 between them.
            UiKit::fitWidth(line, background->getBoundingBox().size.width + 30);
        }
        navigator->add(item);
        // The first card is taken as a fallback and replaced when the loop reaches the item in
        // use. If inUse() matches no card, focus stays on the first.
        if (i == inUse() || !focusFirst) focusFirst = item;
    }
    navigator->add(closeItem);
    navigator->focus(focusFirst);
    // Has to follow the loop, since the marker's place is read from positions().
    placeMarker(inUse());
    UiKit::popIn(panel, Vec2(1.1f, 0.8f), Vec2(0.8f, 1.1f), Vec2(1, 1));
}

// Builds the caption from the table row numbered index + 1. An item not owned gets a second line
// with its price, such as "300 G". Without the table the text is empty, and addActionLayer then
// adds no caption.
std::string ItemSelectLayer::tableText(const char* table, int index, bool owned) {
    Table* t = TableManager::Instance()->FindTable(table);
    if (!t) return "";
    const std::string row = std::to_string(index + 1);
    std::string text = t->GetDataAsString(row, "NAME");
    if (!owned) text += "\n" + t->GetDataAsString(row, "PRICE") + " G";
    return text;
}

float ItemSelectLayer::panelCentreX() const { return panel ? panel->getContentSize().width * 0.5f : 0; }

void ItemSelectLayer::placeMarker(int index) {
    // An index outside the cards leaves the marker where it is, so nothing is read from unused
    // entries of the array.
    if (index < 0 || index >= kind().count) return;
    const engine::Size m = equipedIcon->getBoundingBox().size;
    // Moves the marker left and down from the card's centre by its own scaled size: a 40 by 40
    // marker for a card at (300, 300) goes to (260, 260).
    equipedIcon->setPosition(positions()[index] - Vec2(m.width, m.height));
}

// Reads back the number stored on the button as its user object. A sender that is no node or
// carries no number gives 0, which selectItem turns into index -1 and ignores.
int ItemSelectLayer::getButtonMsg(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    auto* number = node ? dynamic_cast<ItemNumber*>(node->getUserObject()) : nullptr;
    return number ? std::atoi(number->text.c_str()) : 0;
}

void ItemSelectLayer::onPressLevel(engine::Ref* sender) { selectItem(getButtonMsg(sender)); }

void ItemSelectLayer::selectItem(int n) {
    const int i = n - 1;
    if (i < 0 || i >= kind().count) return;
    // Ownership alone decides, not how bright the card looks: a hero in use but not yet bought is
    // shown bright, and a tap on it still brings the message and leaves the marker in place.
    if (isOwned(i)) {
        MyAudioManager::getInstance()->playEffect("click_01.wav");
        placeMarker(i);
        use(i);
    } else {
        MyAudioManager::getInstance()->playEffect("click_02.wav");
        showFadeOutTips(kind().notBought);
    }
}

void ItemSelectLayer::showFadeOutTips(const std::string& text) {
    const engine::Rect v = VisibleRect::getVisibleRect();
    engine::Label* tip =
        UiKit::fadingMessage(this, text, 28, Vec2(v.origin.x + v.size.width * 0.5f, v.size.height * 0.5f), 110, false);
    tip->setName("tip");
}
