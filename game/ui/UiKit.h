// The small pieces every menu and dialog is made of: pictures from the loaded sheets (never null,
// so a missing frame leaves a hole instead of a crash), sprite buttons that play the click, labels
// in the game's font, the fading message, the turning gear under round buttons and the
// squash-and-stretch pop-in of panels.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Label;
class Menu;
class MenuItemLabel;
class MenuItemSprite;
class Node;
class Sprite;
}  // namespace engine

class UiKit {
public:
    static constexpr const char* kFont = "fonts/pro-b.ttf";

    // The frame as a sprite; an empty sprite (and one log line) when no loaded sheet has it.
    static engine::Sprite* sprite(const std::string& frame);
    // A button of two frames (normal, pressed; the pressed one doubles as disabled). `name` lets
    // tests and scripts find it. The handler gets the item as sender.
    static engine::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                                          const std::string& name,
                                          std::function<void(engine::MenuItemSprite*)> onPress);
    // A menu holding one item, at the origin of its parent.
    static engine::Menu* menuOf(engine::MenuItemSprite* item);
    // A TTF label in the game's font, white with a dark outline; an empty label when the font is missing.
    static engine::Label* label(const std::string& text, float size);
    // A pill button ("pill_up.png", pressed "pill_p.png") with `text` written across it, shrunk to
    // fit: the game's button for words that change or have no picture of their own.
    static engine::MenuItemSprite* pillButton(const std::string& text, float size, const std::string& name,
                                              std::function<void()> onPress);
    static engine::MenuItemLabel* labelButton(const std::string& text, float size, const std::string& name,
                                              std::function<void()> onPress);
    // A white message that fades out over 2 s and is left in the tree (or removed, when asked).
    static engine::Label* fadingMessage(engine::Node* parent, const std::string& text, float size,
                                        const engine::Vec2& at, int z, bool removeWhenFaded);
    // "chilun.png" turning `degreesPerSecond` forever.
    static engine::Sprite* gear(float degreesPerSecond);
    // Scale to a, then b in 0.1 s each, then to `rest` in 0.2 s.
    static void popIn(engine::Node* node, engine::Vec2 a, engine::Vec2 b, engine::Vec2 rest);
    // A full-screen picture scaled up (never down) to cover the visible view, for screens wider or
    // taller than the one it was drawn for (20:9 phones, 4:3 tablets): no black edge shows.
    static void coverView(engine::Sprite* backdrop);
    // "empty.png" stretched over `area` (`over` times its size) and centred on it: the shade
    // behind a dialog or a panel. Its opacity and parent are the caller's.
    static engine::Sprite* shade(const engine::Rect& area, float over = 1);
    // A count on a counter plate ("hud_coins.png" and its kind: the icon square at the left, the
    // plate's body to its right): the label starts right of the icon, centred on the plate's
    // height, and shrinks when its text would run past the plate's end. Adds it to the plate.
    static void countOnPlate(engine::Sprite* plate, engine::Label* count);
    // Fits a count already on its plate again, after its text changed.
    static void refitCount(engine::Label* count);
    // Shrinks `label` (never grows it) so its text is at most `width` wide.
    static void fitWidth(engine::Label* label, float width);
    // A round button standing on a gear turning `degreesPerSecond`: one node the size of the gear,
    // holding both at its centre, so rows can place and scale it as one piece.
    static engine::Node* onGear(engine::MenuItemSprite* item, float degreesPerSecond);
    // The button alone in a node of its size, centred (for rows that mix it with geared buttons).
    static engine::Node* holderOf(engine::MenuItemSprite* item);
    struct RowItem {
        engine::Node* node;  // centred on its position (anchor middle, or a holder above)
        float extraGap = 0;  // more room before this one: groups within a row
    };
    // Places the nodes side by side, `gap` apart, the row centred on `centre`; a row wider than
    // `maxWidth` is scaled down as a whole, so buttons never spill over a panel's rim.
    static void layoutRow(const std::vector<RowItem>& items, const engine::Vec2& centre, float maxWidth, float gap);
    // Makes `node` swallow every touch (a modal layer: nothing under it is reached).
    static void swallowTouches(engine::Node* node);
};
