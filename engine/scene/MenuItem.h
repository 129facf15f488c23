// MenuItem: a button. The Menu that holds it selects it while a finger is on it and activates it
// when the finger lifts over it; activate() calls the closure with the item as sender.
// MenuItemSprite (pictures) and MenuItemLabel (a text) are the kinds the game uses.
#pragma once
#include <functional>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(const Callback& callback = nullptr);
    using Node::init;
    bool init() override { return init(Callback()); }
    virtual bool init(const Callback& callback);

    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool on) { enabled_ = on; }
    bool isEnabled() const { return enabled_; }
    void setCallback(const Callback& cb) { callback_ = cb; }
    // The item's box in its parent's (the menu's) space.
    Rect rect() const { return getBoundingBox(); }

protected:
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

}  // namespace engine
