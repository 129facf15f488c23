#include "engine/scene/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(const Callback& callback) { return createAutoreleased<MenuItem>(callback); }

bool MenuItem::init(const Callback& callback) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    callback_ = callback;
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole menu) from the scene.
    RefPtr<MenuItem> keep(this);
    Callback cb = callback_;
    cb(this);
}

}  // namespace engine
