// A pickup lying in the level: coin, gem, diamond, chest bonus, life, heart, full heal or trap
// shield. Pickups come from the map's coin group, enemy drops and the hero's chest shower. They do
// not move or expire; the hero's pickup pass calls dealCollsion on those it touches, the pickup
// applies its effect and marks itself dead, and the level's clearing pass calls destroy.
#pragma once
#include "engine/scene/Sprite.h"
#include "game/core/GameTypes.h"

class LevelServices;

class Propers : public engine::Sprite {
public:
    PropersType myPropersType = Gold;
    bool isDead = false;       // collected: the level removes it
    bool isFromChest = false;  // spilled by a gold chest
    LevelServices* gameContent = nullptr;

    static Propers* createWithType(PropersType type);
    using engine::Sprite::init;
    bool init(PropersType type) { return initPropers(type); }
    bool initPropers(PropersType type);

    virtual PropersType getMyPropersType() { return myPropersType; }
    virtual void setMyPropersType(PropersType t) { myPropersType = t; }
    void setGameContent(LevelServices* layer) { gameContent = layer; }
    LevelServices* getGameContent() const { return gameContent; }

    // Applies the effect of this kind and marks the pickup dead (kinds outside the table only
    // get marked).
    void dealCollsion();
    // Plays the pickup sound and leaves the scene; the level calls it once per collected pickup.
    void destroy();

    // The sprite frame of each kind ("" outside the table).
    static const char* frameFor(PropersType type);
};
