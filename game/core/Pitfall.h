// The base of every fixed object of a level that is neither an actor, a platform nor a pickup:
// spikes, gas, spring pads, water, the exit, blades, hidden areas, death zones, boxes, signs, the
// record point, gold chests, two-key switches, and (in their own classes) fire jets and lasers.
//
// The node's position is the trap's bottom-left corner in the map layer; its size lives in `width`
// and `height` (the node's content size stays zero, so children are placed from the corner). A trap
// never takes itself out of the level's lists: whoever destroys it sets `isClear`, and the level's
// clearing pass removes it and calls destroy().
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"

class LevelServices;

class Pitfall : public engine::Node {
public:
    int attack = 1;  // damage per hit
    PitfallType type = Ground_Thorns;
    bool isClear = false;                  // set once by whoever destroys the trap
    std::string name;                      // a gold chest's unique name from the map
    LevelServices* gameContent = nullptr;  // not owned
    engine::Rect mapRect;                  // the rectangle of the trap's map object
    engine::Rect zone;                     // hidden area / death zone trigger; the blade's damage box
    engine::Vec2 coverA, coverB;           // hidden area: tile corners (left-top, right-bottom) it covers
    bool revealed = false;                 // hidden area: shown by the hero
    float height = 0, width = 0;           // the trap's real size, from its pictures

    virtual void ai(float dt) = 0;
    virtual int getATTACK() const { return attack; }
    virtual void setATTACK(int value) { attack = value; }
    virtual PitfallType getMyPitfallType() const { return type; }
    virtual void setMyPitfallType(PitfallType t) { type = t; }
    virtual void setGameContent(LevelServices* layer) { gameContent = layer; }
    // Takes the trap out of the scene; kinds that break or open play their effect first.
    virtual void destroy();

    // The hit rectangle, in the parent's (map layer's) space.
    engine::Rect getBoundingBox() const override;
    LevelServices* getGameContent() const { return gameContent; }
    engine::Vec2 getCenterPos() const;
    void setMapRect(const engine::Rect& rect) { mapRect = rect; }
};
