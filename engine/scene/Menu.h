// Menu: a layer of MenuItems that tracks one finger. It claims and swallows a touch that begins on
// an enabled, visible item, moves the selection as the finger slides, and activates the item the
// finger lifts over. Placed at the centre of the screen by default; items are positioned relative
// to its origin.
#pragma once
#include <initializer_list>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/scene/MenuItem.h"

namespace engine {

class EventListenerTouchOneByOne;
class Touch;

class Menu : public Layer {
public:
    static constexpr float kDefaultPadding = 5;

    static Menu* create() { return createWithArray({}); }
    template <class... Items>
    static Menu* create(MenuItem* first, Items*... rest) {
        return createWithArray(std::vector<MenuItem*>{first, rest...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    using Layer::init;
    bool init(const std::vector<MenuItem*>& items);

    void alignItemsVertically() { alignItemsVerticallyWithPadding(kDefaultPadding); }
    void alignItemsVerticallyWithPadding(float padding);
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(kDefaultPadding); }
    void alignItemsHorizontallyWithPadding(float padding);

    void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onExit() override;

private:
    bool onTouchBegan(Touch* touch);
    void onTouchMoved(Touch* touch);
    void onTouchEnded(Touch* touch);
    void onTouchCancelled(Touch* touch);
    MenuItem* itemForTouch(Touch* touch);

    bool enabled_ = true;
    bool tracking_ = false;
    MenuItem* selectedItem_ = nullptr;  // a child while tracking
};

}  // namespace engine
