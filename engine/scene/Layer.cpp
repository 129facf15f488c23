/*
 * Sizes a node to the window and places it by its origin corner, whatever its anchor point.
 */
#include "engine/scene/Layer.h"

#include "engine/scene/NodeServices.h"

namespace engine {

Layer* Layer::create() { return createAutoreleased<Layer>(); }

bool Layer::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(NodeServices::get()->getWinSize());
    return true;
}

}  // namespace engine
