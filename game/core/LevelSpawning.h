// What an object of a level (the map reader, a boss, a breaking box) may add to it: enemies,
// platforms, traps, pickups, coins and projectiles, at positions in map points. One of the four faces
// of LevelServices.
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "game/core/GameTypes.h"

// Pointers are the only use made of these types here, so declaring them is enough.
class BaseArmature;
class Pitfall;
class PlatformBase;
class Propers;

class LevelSpawning {
public:
    // Virtual, so deleting an implementation through this face runs its own destructor.
    virtual ~LevelSpawning() = default;

    // ---- spawning (positions in map points) --------------------------------------------------
    virtual void addBornPos(const engine::Vec2& position) = 0;
    // In KindTable `ai` finds the behaviour row, whose create takes `type`: one behaviour can
    // serve several armatures. `start` and `end` come by value, so an implementation can change
    // them without touching the caller's points.
    virtual BaseArmature* addEnemy(BaseArmatureType type, GameObjectAIType ai, int hp, float attackRange,
                                   float interval, const engine::Vec2& position, engine::Vec2 start, engine::Vec2 end,
                                   const engine::Vec2& speed, DirectionType direction) = 0;
    // As with enemies, the table's row goes by `ai`, while `type` is the look handed to its
    // create.
    virtual PlatformBase* addPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start,
                                      const engine::Vec2& end, const engine::Vec2& speed, const engine::Rect& rect) = 0;
    // `switchPosition` comes fourth among the Vec2 arguments, after `speed`; the compiler cannot
    // catch a swap.
    virtual PlatformBase* addControlPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start,
                                             const engine::Vec2& end, const engine::Vec2& speed,
                                             const engine::Vec2& switchPosition, const engine::Rect& rect) = 0;
    virtual Pitfall* addCommonPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect) = 0;
    virtual void addGoldChestPitfall(PitfallType type, const std::string& name, const engine::Vec2& position,
                                     const engine::Rect& rect) = 0;
    // LevelStage lists hidden areas apart, so a pass over getPitfalls does not meet them.
    virtual void addHiddenPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect,
                                  const engine::Vec2& leftTop, const engine::Vec2& rightBottom) = 0;
    virtual void addFirePitfall(PitfallType type, const engine::Vec2& position, DirectionType direction, float idleTime,
                                float attackTime, const engine::Rect& rect) = 0;
    // Three floats here against two in addFirePitfall: `attackTime` is second in both, but
    // `attackPoint` stands where `idleTime` did.
    virtual void addFireControlPitfall(PitfallType type, const engine::Vec2& position, DirectionType direction,
                                       float attackPoint, float attackTime, float loopTime,
                                       const engine::Rect& rect) = 0;
    virtual void addLaserPitfall(PitfallType type, const engine::Vec2& position, const engine::Vec2& endPoint,
                                 const engine::Vec2& anotherPoint, float waitTime) = 0;
    // Returns nothing, unlike addCommonPitfall with the same parameters; LevelStage has a separate
    // list for two-key traps.
    virtual void addTwokeyPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect) = 0;
    virtual void addIndicator(PitfallType type, const engine::Vec2& position, int variant, DirectionType direction) = 0;
    virtual Propers* addPropers(PropersType type, const engine::Vec2& position) = 0;
    virtual void dropCoins(const std::string& name, const engine::Vec2& position) = 0;
    // Takes the shooter's kind rather than a pointer, so the call does not tell which individual
    // fired.
    virtual void addProjectile(BaseArmatureType shooterType, ProjectileType type, const engine::Vec2& position,
                               const engine::Vec2& velocity, bool isThrough) = 0;
};
