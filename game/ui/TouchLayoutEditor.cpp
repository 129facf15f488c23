/*
 * Lets the player drag, resize and fade the touch buttons on a modal overlay. The edits go
 * straight into GameSettings::current(), and place() redraws the sprites from it, so the settings
 * are the only record of the layout. Dragging changes them in memory and saves when the finger
 * lifts, while the pill buttons save on each press through changed(). dragging_ lasts for one
 * touch; selected_ outlives it and names the button that Smaller and Larger act on.
 */
#include "game/ui/TouchLayoutEditor.h"

#include <algorithm>
#include <vector>

#include "engine/core/Director.h"
#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/event/Touch.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/Label.h"
#include "engine/scene/Menu.h"
#include "engine/scene/MenuItemSprite.h"
#include "engine/scene/Sprite.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/VisibleRect.h"
#include "game/ui/FocusNavigator.h"
#include "game/ui/HudLayer.h"
#include "game/ui/TouchLayout.h"
#include "game/ui/UiKit.h"

using engine::Vec2;

namespace {
// Indexed by button number, like buttons_, homes_ and the settings' touch array, so all four must
// keep one order.
const char* const kFrames[GameSettings::kTouchButtonCount] = {"left.png", "right.png", "button_a.png", "button_b.png"};
// Starts at 0,0 because TouchLayout::homeOf() measures from there; homes and limits have to share
// the same frame.
engine::Rect screen() { return engine::Rect(Vec2(0, 0), VisibleRect::getVisibleRect().size); }
}  // namespace

TouchLayoutEditor* TouchLayoutEditor::create() { return engine::createAutoreleased<TouchLayoutEditor>(); }

bool TouchLayoutEditor::init() {
    if (!Node::init()) return false;
    setName("TouchLayoutEditor");
    const engine::Rect v = screen();
    addChild(UiKit::shade(v), 0);
    // The level's backdrop stands in as a darker veil, so the buttons show as they will over play.
    engine::Sprite* veil = UiKit::sprite("over_bg.png");
    veil->setPosition(v.getMidX(), v.getMidY());
    const engine::Size vs = veil->getContentSize();
    if (vs.width > 0 && vs.height > 0) veil->setScale(v.size.width / vs.width, v.size.height / vs.height);
    veil->setOpacity(200);
    addChild(veil, 0);

    engine::Size sizes[GameSettings::kTouchButtonCount];
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b) {
        buttons_[b] = UiKit::sprite(kFrames[b]);
        sizes[b] = buttons_[b]->getContentSize();
        addChild(buttons_[b], 2);
    }
    // A second loop, because homeOf() needs the sizes of the neighbours too: the right arrow's
    // place depends on the left one's width, and attack's on jump's.
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b) homes_[b] = TouchLayout::homeOf(b, sizes, v.size);

    engine::Label* hint = UiKit::label("Drag a button to move it", 26);
    hint->setPosition(v.getMidX(), v.getMaxY() - 76);
    addChild(hint, 3);

    navigator = FocusNavigator::attachTo(this, true);
    struct Action {
        const char* name;
        std::function<void()> press;
    } actions[] = {
        {"Smaller", [this] { resize(-10); }}, {"Larger", [this] { resize(10); }},
        {"Fainter", [this] { fade(-10); }},   {"Stronger", [this] { fade(10); }},
        {"Reset", [this] { reset(); }},       {"Done", [this] { removeFromParent(); }},
    };
    // Two rows of the game's pill buttons under the hint, inside the frame's rim, well above the
    // touch buttons being placed.
    engine::MenuItemSprite* done = nullptr;
    std::vector<UiKit::RowItem> rows[2];
    for (const Action& a : actions) {
        // Copied for the lambda, as the actions array ends with init().
        auto press = a.press;
        engine::MenuItemSprite* item = UiKit::pillButton(a.name, 28, a.name, [press] {
            MyAudioManager::getInstance()->playEffect("click_02.wav");
            press();
        });
        engine::Node* slot = UiKit::holderOf(item);
        slot->setScale(0.85f);
        addChild(slot, 3);
        // The first three actions fill the upper row and the rest the lower one: Smaller, Larger,
        // Fainter, then Stronger, Reset, Done.
        rows[rows[0].size() < 3 ? 0 : 1].push_back({slot});
        navigator->add(item);
        // Ends up as the last action's item, which gets the focus below, so Done has to stay last
        // in the array.
        done = item;
    }
    for (int r = 0; r < 2; ++r)
        UiKit::layoutRow(rows[r], Vec2(v.getMidX(), v.getMaxY() - 150 - 80 * static_cast<float>(r)), v.size.width - 140,
                         18);
    navigator->setBack([this] { removeFromParent(); });
    navigator->focus(done);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) {
        touchBegan(t->getLocation());
        return true;  // the editor is modal: nothing under it is reached
    };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { touchMoved(t->getLocation()); };
    // One save for a whole drag instead of one for each move. A touch that began on no button
    // leaves dragging_ at -1 and saves nothing.
    listener->onTouchEnded = [this](engine::Touch*, engine::Event*) {
        if (dragging_ >= 0) changed();
        dragging_ = -1;
    };
    // A cancelled touch keeps the position reached so far, the same as a lifted finger.
    listener->onTouchCancelled = listener->onTouchEnded;
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    place();
    return true;
}

// Redraws the four sprites from the settings; it must follow each change to them or to selected_.
// The selected button is drawn with the pressed opacity to mark it.
void TouchLayoutEditor::place() {
    const GameSettings& s = GameSettings::current();
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b) {
        engine::Sprite* sp = buttons_[b];
        // Takes the unscaled content size, because placeOf() applies the player's scale itself.
        sp->setPosition(TouchLayout::placeOf(b, homes_[b], sp->getContentSize(), s.touch[b], screen()));
        sp->setScale(TouchLayout::scaleOf(s.touch[b]));
        sp->setOpacity(b == selected_ ? TouchLayout::pressedOpacity(s.touchOpacity)
                                      : TouchLayout::releasedOpacity(s.touchOpacity));
    }
}

void TouchLayoutEditor::changed() {
    GameSettings::current().save();
    place();
}

// The first button in index order wins where two overlap. A miss keeps the earlier selection, so
// touching elsewhere does not lose it.
bool TouchLayoutEditor::touchBegan(const Vec2& at) {
    for (int b = 0; b < GameSettings::kTouchButtonCount; ++b)
        if (buttons_[b]->getBoundingBox().containsPoint(at)) {
            selected_ = dragging_ = b;
            // Remembers where in the button the finger landed, so it does not jump to the finger.
            // With the centre at (270, 70) and a touch at (280, 75) this is (10, 5), which
            // touchMoved() subtracts again.
            grab_ = at - buttons_[b]->getPosition();
            place();
            return true;
        }
    return false;
}

void TouchLayoutEditor::touchMoved(const Vec2& at) {
    if (dragging_ < 0) return;
    // A reference into the settings, so the move takes effect in memory at once; saving waits for
    // the end of the touch.
    GameSettings::TouchPlace& t = GameSettings::current().touch[dragging_];
    t = TouchLayout::moveTo(dragging_, homes_[dragging_], buttons_[dragging_]->getContentSize(), t, at - grab_,
                            screen());
    place();
}

void TouchLayoutEditor::resize(int byPercent) {
    GameSettings::TouchPlace& t = GameSettings::current().touch[selected_];
    t.scale = std::clamp(t.scale + byPercent, GameSettings::kMinTouchScale, GameSettings::kMaxTouchScale);
    // A larger button may no longer fit where it was: keep it where the limits allow.
    const engine::Sprite* sp = buttons_[selected_];
    // placeOf() finds the centre allowed at the new scale and moveTo() turns it back into an
    // offset. A 100-point left arrow with home x 110, resting against the edge at 58, moves to 63
    // when enlarged from 100 to 110 percent, and dx goes from -52 to -47.
    t = TouchLayout::moveTo(selected_, homes_[selected_], sp->getContentSize(), t,
                            TouchLayout::placeOf(selected_, homes_[selected_], sp->getContentSize(), t, screen()),
                            screen());
    changed();
}

// One opacity serves all the buttons, so this ignores the selection. The lower limit comes from
// the settings, the upper is 100.
void TouchLayoutEditor::fade(int byPercent) {
    int& o = GameSettings::current().touchOpacity;
    o = std::clamp(o + byPercent, GameSettings::kMinTouchOpacity, 100);
    changed();
}

// The selection is kept, so the next Smaller or Larger still acts on the same button.
void TouchLayoutEditor::reset() {
    GameSettings::current().resetTouchLayout();
    changed();
}
