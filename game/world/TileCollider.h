// A body the map's collision passes can resolve: it hands out its state as a TileBody and takes
// the resolved state back. Actors implement it, so the map needs to know nothing of them.
#pragma once
#include "engine/base/Types.h"
#include "game/world/MapUtil.h"

class TileCollider {
public:
    virtual ~TileCollider() = default;
    // The body's state before a pass (its box at the next position among it).
    virtual TileBody getTileBody() = 0;
    // The resolved state after a pass: next position, velocity, ground flag and position.
    virtual void setTileBody(const TileBody& body) = 0;
    // The body's box at its next position.
    virtual engine::Rect getCollisionBox() = 0;
    // The hero's landing (its jump state reset); nothing for other bodies.
    virtual void landOnGround() {}
};
