// Lookups over the table of kinds (KindList.h): the row of a code, the rows of one enumeration,
// and the traits, for the factory, the spawner, the level's phases, the actors and the tests.
// A code without a row has no kind: its lookup is null and it has no traits.
#pragma once
#include <span>
#include <string>

#include "game/core/GameTypes.h"
#include "game/core/KindList.h"
#include "game/core/KindNames.h"

class BaseArmature;
class Pitfall;
class PlatformBase;
class ProjectileBase;

struct ArmatureKind {
    BaseArmatureType type;
    const char* name;
    const char* skeleton;  // base of the .json/.atlas/.png files
    KindMixes mixes;
    float spawnYOffset;          // added to the spawn position's y
    const char* hurtSound;       // the hero's cry when hit; null for enemies
    const char* contactCounter;  // achievement counted when it touches the hero, or null
    const char* killCounter;     // achievement counted when the swing kills it, or null for the common ones
    GameObjectAIType defaultAi;  // the behaviour a designer placing it gets
    float walkPace;              // a patrolling kind's walk cycle speed (1: as drawn)
    const char* sounds;          // the effects preloaded for it, space-separated, or null
    unsigned traits;
    bool has(KindTrait t) const { return (traits & t) != 0; }
};

struct BehaviourKind {
    GameObjectAIType ai;
    const char* name;
    BaseArmature* (*create)(BaseArmatureType);  // null: not built yet
    unsigned traits;
    bool has(KindTrait t) const { return (traits & t) != 0; }
};

struct PlatformLook {
    PlatformType type;
    const char* name;
};

struct PlatformKind {
    PlatformAIType ai;
    const char* name;
    PlatformBase* (*create)(PlatformType);  // null: not built yet
    unsigned traits;
    bool has(KindTrait t) const { return (traits & t) != 0; }
};

struct TrapKind {
    PitfallType type;
    const char* name;
    Pitfall* (*create)(PitfallType);  // null: not built yet
    unsigned traits;
    const char* art[2];  // skeleton bases dropped with the level's textures
    bool has(KindTrait t) const { return (traits & t) != 0; }
};

struct PropersKind {
    PropersType type;
    const char* name;
};

struct ProjectileKind {
    ProjectileType type;
    const char* name;
    ProjectileBase* (*create)(ProjectileType);  // null: not built yet
    unsigned traits;
    const char* art;
    bool has(KindTrait t) const { return (traits & t) != 0; }
};

class KindTable {
public:
    static std::span<const ArmatureKind> armatures();
    static std::span<const BehaviourKind> behaviours();
    static std::span<const PlatformLook> platformLooks();
    static std::span<const PlatformKind> platforms();
    static std::span<const TrapKind> traps();
    static std::span<const PropersKind> propers();
    static std::span<const ProjectileKind> projectiles();

    // The row of a code, or null.
    static const ArmatureKind* armature(int type);
    static const BehaviourKind* behaviour(int ai);
    static const PlatformKind* platform(int ai);
    static const TrapKind* trap(int type);
    static const ProjectileKind* projectile(int type);

    // Whether the code's row has the trait (false without a row).
    static bool armatureHas(int type, KindTrait t);
    static bool behaviourHas(int ai, KindTrait t);
    static bool platformHas(int ai, KindTrait t);
    static bool trapHas(int type, KindTrait t);
    static bool projectileHas(int type, KindTrait t);

    // The drop-table row of an enemy kind (its name; empty for heroes and unknown codes) and of a
    // trap (its name when the trap drops coins, else empty).
    static std::string dropRowOfArmature(int type);
    static std::string dropRowOfTrap(int type);

    // Every name the table gives, as "names.plist" must hold them.
    static std::span<const KindName> names();
};
