// What an object of a level may ask about the level as it stands: the hero, the map and the live
// lists, the same-screen test, and the HUD and the exit the first play's tutorial points at. One of
// the four faces of LevelServices; a platform sees only this one.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/core/GameTypes.h"

namespace engine {
class Animate;
class Node;
}  // namespace engine

class BaseArmature;
class GameMap;
class Hero;
class HeroContact;
class HudLayer;
class Pitfall;
class PlatformBase;
class ProjectileBase;
class Propers;
class TileCollider;
class TwoKeyPitfall;

class LevelStage {
public:
    template <class T>
    using List = std::vector<engine::RefPtr<T>>;

    virtual ~LevelStage() = default;

    // ---- the cast and the stage -------------------------------------------------------------
    virtual Hero* getMyHero() = 0;
    virtual TileCollider* getHeroBody() = 0;    // the hero as the map's collision passes see it
    virtual HeroContact* getHeroContact() = 0;  // the hero as traps and platforms touch him
    virtual GameMap* getGameMap() = 0;
    virtual engine::Node* getBackground() = 0;  // the backdrop sprite (the screen shake moves it)
    virtual engine::Size getVisibleSize() const = 0;
    virtual List<BaseArmature>& getEnemies() = 0;  // live enemies and bosses
    virtual List<ProjectileBase>& getProjectiles() = 0;
    virtual List<PlatformBase>& getPlatforms() = 0;  // what the hero stands on besides tiles
    virtual List<Pitfall>& getPitfalls() = 0;        // every trap but water and hidden areas
    virtual List<Pitfall>& getWaters() = 0;
    virtual List<Pitfall>& getHiddenAreas() = 0;
    virtual List<TwoKeyPitfall>& getTwoKeyPitfalls() = 0;
    virtual List<Propers>& getPropers() = 0;
    // Whether two objects of the map are less than a screen apart on both axes.
    virtual bool isInSameScreen(engine::Node* a, engine::Node* b) const = 0;

    // ---- the first play's tutorial over the level ---------------------------------------------
    virtual HudLayer* getHud() = 0;         // the level's controls (null before they are built)
    virtual Pitfall* getPassPitfall() = 0;  // the exit (null in a map without one)
};
