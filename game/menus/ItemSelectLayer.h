// What the hero and weapon pop-ups share: a dimmed backdrop, a panel with a close button, one
// button per item (owned ones bright, others dimmed), the equipped marker on the item in use, and
// a choice that is stored the moment it is made. The two kinds differ only in their Kind.
#pragma once
#include <array>
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine
class FocusNavigator;

class ItemSelectLayer : public engine::Layer {
public:
    struct Kind {
        int count;              // items, numbered from 1
        int tagBase;            // item n's menu has tag tagBase + n
        float scale;            // of the item background, button and marker
        const char* notBought;  // the message for an item not owned
    };

    bool init() override;
    void initPre();
    void addActionLayer();
    void onPressLevel(engine::Ref* sender);
    int getButtonMsg(engine::Ref* sender);
    void showFadeOutTips(const std::string& text);
    // Chooses item n (from 1): the marker moves and the choice is stored, or the refusal.
    void selectItem(int n);

    engine::Sprite* equipedIcon = nullptr;
    engine::Sprite* panel = nullptr;
    FocusNavigator* navigator = nullptr;

protected:
    virtual const Kind& kind() const = 0;
    virtual std::array<engine::Vec2, 8>& positions() const = 0;
    virtual bool isOwned(int index) const = 0;
    virtual bool isDimmed(int index) const = 0;
    virtual int inUse() const = 0;
    virtual void use(int index) = 0;
    virtual std::string picture(int n) const = 0;
    // The line under item `index`'s card (its name, and its price while not owned).
    virtual std::string caption(int) const { return ""; }
    // Item `index`'s name from the table's "NAME" column, with "PRICE" below it unless `owned`.
    static std::string tableText(const char* table, int index, bool owned);
    float panelCentreX() const;
    // Where item i stands on the panel, from the size of its background's bounding box.
    virtual engine::Vec2 itemPosition(int index, const engine::Size& background) const = 0;

private:
    void placeMarker(int index);
};
