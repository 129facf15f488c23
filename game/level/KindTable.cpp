/*
 * Expands the row lists of the kinds into constant arrays and answers lookups by code from them.
 * Each list is expanded again into compile-time checks, so a badly named row stops the build. A
 * row's class column becomes a pointer to a function that builds the class, or null, which callers
 * test before building. The trait and drop-row questions rest on the same lookups, so an unknown
 * code answers false or gives an empty name.
 */
#include "game/core/KindTable.h"

#include <string_view>
#include <type_traits>

#include "game/actors/EnemyFlyAndFollow.h"
#include "game/actors/EnemyFlyAndFollowFarAttack.h"
#include "game/actors/EnemyFollow.h"
#include "game/actors/EnemyIdle.h"
#include "game/actors/EnemyIdleFarAttack.h"
#include "game/actors/EnemyIdleNearAttack.h"
#include "game/actors/EnemyJustFly.h"
#include "game/actors/EnemyPatrol.h"
#include "game/actors/EnemyPatrolAndFarAttack.h"
#include "game/actors/EnemyPatrolAndNearAttack.h"
#include "game/actors/EnemyRush.h"
#include "game/actors/Hero.h"
#include "game/actors/bosses/EnemyBoss1.h"
#include "game/actors/bosses/EnemyBossComputer.h"
#include "game/actors/bosses/EnemyBossMonster.h"
#include "game/actors/bosses/EnemyBossOrc.h"
#include "game/actors/bosses/EnemyBossSpider.h"
#include "game/actors/projectiles/ProjectileLine.h"
#include "game/actors/projectiles/ProjectileLineSpine.h"
#include "game/hazards/BossGate.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/FireControlPitfall.h"
#include "game/hazards/FirePitfall.h"
#include "game/hazards/LaserPitfall.h"
#include "game/hazards/TwoKeyPitfall.h"
#include "game/hazards/platforms/PlatformControlLeftAndRight.h"
#include "game/hazards/platforms/PlatformControlUpAndDown.h"
#include "game/hazards/platforms/PlatformNormal.h"
#include "game/hazards/platforms/PlatformNormalAndBreak.h"
#include "game/hazards/platforms/PlatformRoundMove.h"

namespace {

// The class column of a row that builds nothing yet.
struct NotBuilt {};

// The factory of a class column: the class's own builder, or null for NotBuilt.
template <class T>
constexpr BaseArmature* (*armatureFactory())(BaseArmatureType) {
    // The test is made at compile time, so T::create is not compiled for NotBuilt, which has no
    // such member. The lambda captures nothing and so converts to a plain function pointer.
    if constexpr (std::is_same_v<T, NotBuilt>) return nullptr;
    else return [](BaseArmatureType t) -> BaseArmature* { return T::create(t); };
}
template <class T>
constexpr PlatformBase* (*platformFactory())(PlatformType) {
    if constexpr (std::is_same_v<T, NotBuilt>) return nullptr;
    else return [](PlatformType t) -> PlatformBase* { return T::create(t); };
}
template <class T>
constexpr Pitfall* (*trapFactory())(PitfallType) {
    // Traps and projectiles are built through createWithType, where actors and platforms use
    // create; a class named in their rows must offer it.
    if constexpr (std::is_same_v<T, NotBuilt>) return nullptr;
    else return [](PitfallType t) -> Pitfall* { return T::createWithType(t); };
}
template <class T>
constexpr ProjectileBase* (*projectileFactory())(ProjectileType) {
    if constexpr (std::is_same_v<T, NotBuilt>) return nullptr;
    else return [](ProjectileType t) -> ProjectileBase* { return T::createWithType(t); };
}

// The parameters must follow the column order of the row list, and the braces the field order of
// ArmatureKind, because both are matched by position. The casts let a row give its code as a plain
// number.
#define ARMATURE_ROW(value, name, skeleton, mixes, dy, hurt, contact, kill, ai, pace, sounds, traits) \
    {static_cast<BaseArmatureType>(value), name, skeleton, mixes, dy, hurt, contact, kill,            \
     static_cast<GameObjectAIType>(ai),    pace, sounds,   traits},
const ArmatureKind kArmatures[] = {IRONLEAP_ARMATURE_KINDS(ARMATURE_ROW)};
#undef ARMATURE_ROW

#define BEHAVIOUR_ROW(value, name, word, Class, traits) \
    {static_cast<GameObjectAIType>(value), name, armatureFactory<Class>(), traits},
const BehaviourKind kBehaviours[] = {IRONLEAP_BEHAVIOUR_KINDS(BEHAVIOUR_ROW)};
#undef BEHAVIOUR_ROW

#define LOOK_ROW(value, name) {static_cast<PlatformType>(value), name},
const PlatformLook kLooks[] = {IRONLEAP_PLATFORM_LOOKS(LOOK_ROW)};
#undef LOOK_ROW

#define PLATFORM_ROW(value, name, Class, traits) \
    {static_cast<PlatformAIType>(value), name, platformFactory<Class>(), traits},
const PlatformKind kPlatforms[] = {IRONLEAP_PLATFORM_KINDS(PLATFORM_ROW)};
#undef PLATFORM_ROW

#define TRAP_ROW(value, name, Class, traits, art1, art2) \
    {static_cast<PitfallType>(value), name, trapFactory<Class>(), traits, {art1, art2}},
const TrapKind kTraps[] = {IRONLEAP_TRAP_KINDS(TRAP_ROW)};
#undef TRAP_ROW

#define PROPERS_ROW(value, name) {static_cast<PropersType>(value), name},
const PropersKind kPropers[] = {IRONLEAP_PROPERS_KINDS(PROPERS_ROW)};
#undef PROPERS_ROW

#define PROJECTILE_ROW(value, name, Class, traits, art) \
    {static_cast<ProjectileType>(value), name, projectileFactory<Class>(), traits, art},
const ProjectileKind kProjectiles[] = {IRONLEAP_PROJECTILE_KINDS(PROJECTILE_ROW)};
#undef PROJECTILE_ROW

// A row that gives its code by its enumerator carries that enumerator's spelling as its name, so the
// enum, the table and "names.plist" (checked by a test) cannot drift apart. A kind that no code
// names may give its code as a number instead.
constexpr bool isNumber(std::string_view s) {
    // One leading minus is allowed, so "-1" and "12" count as numbers, while "-", "12a" and an
    // empty text do not.
    if (!s.empty() && s.front() == '-') s.remove_prefix(1);
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}
// #value is the code exactly as the row spells it, so an enumerator is compared letter by letter
// with the name column. The dots take up the remaining columns, which lets one macro serve lists
// of different widths.
#define SAME_NAME(value, name, ...) \
    static_assert(isNumber(#value) || std::string_view(#value) == name, "row name is not its enumerator");
IRONLEAP_ARMATURE_KINDS(SAME_NAME)
IRONLEAP_BEHAVIOUR_KINDS(SAME_NAME)
IRONLEAP_PLATFORM_LOOKS(SAME_NAME)
IRONLEAP_PLATFORM_KINDS(SAME_NAME)
IRONLEAP_TRAP_KINDS(SAME_NAME)
IRONLEAP_PROPERS_KINDS(SAME_NAME)
IRONLEAP_PROJECTILE_KINDS(SAME_NAME)
#undef SAME_NAME

#define DEFAULT_IS_A_BEHAVIOUR(value, name, skeleton, mixes, dy, hurt, contact, kill, ai, ...) \
    static_assert(behaviourName(static_cast<int>(ai)) != nullptr, "default behaviour is no behaviour row");
IRONLEAP_ARMATURE_KINDS(DEFAULT_IS_A_BEHAVIOUR)
#undef DEFAULT_IS_A_BEHAVIOUR

template <class Row, size_t N, class Key>
const Row* find(const Row (&rows)[N], int value, Key key) {
    // With a repeated code the first row wins, and a code without a row gives null. The tables are
    // searched, not indexed by code, so rows may stand in any order and codes may have gaps.
    for (const Row& r : rows)
        if (static_cast<int>(r.*key) == value) return &r;
    return nullptr;
}

}  // namespace

// The spans look into constant arrays that live as long as the program, so callers may keep them.
std::span<const ArmatureKind> KindTable::armatures() { return kArmatures; }
std::span<const BehaviourKind> KindTable::behaviours() { return kBehaviours; }
std::span<const PlatformLook> KindTable::platformLooks() { return kLooks; }
std::span<const PlatformKind> KindTable::platforms() { return kPlatforms; }
std::span<const TrapKind> KindTable::traps() { return kTraps; }
std::span<const PropersKind> KindTable::propers() { return kPropers; }
std::span<const ProjectileKind> KindTable::projectiles() { return kProjectiles; }
std::span<const KindName> KindTable::names() { return kKindNames; }

// Codes come in as int, so a number that matches no enumerator may be asked for too. The answer
// points into the table and must not be freed.
const ArmatureKind* KindTable::armature(int type) { return find(kArmatures, type, &ArmatureKind::type); }
const BehaviourKind* KindTable::behaviour(int ai) { return find(kBehaviours, ai, &BehaviourKind::ai); }
const PlatformKind* KindTable::platform(int ai) { return find(kPlatforms, ai, &PlatformKind::ai); }
const TrapKind* KindTable::trap(int type) { return find(kTraps, type, &TrapKind::type); }
const ProjectileKind* KindTable::projectile(int type) { return find(kProjectiles, type, &ProjectileKind::type); }

// False covers both a kind without the trait and a code without a row; armature() tells the two
// apart.
bool KindTable::armatureHas(int type, KindTrait t) {
    const ArmatureKind* k = armature(type);
    return k && k->has(t);
}
bool KindTable::behaviourHas(int ai, KindTrait t) {
    const BehaviourKind* k = behaviour(ai);
    return k && k->has(t);
}
bool KindTable::platformHas(int ai, KindTrait t) {
    const PlatformKind* k = platform(ai);
    return k && k->has(t);
}
bool KindTable::trapHas(int type, KindTrait t) {
    const TrapKind* k = trap(type);
    return k && k->has(t);
}
bool KindTable::projectileHas(int type, KindTrait t) {
    const ProjectileKind* k = projectile(type);
    return k && k->has(t);
}

std::string KindTable::dropRowOfArmature(int type) {
    // Negative codes are turned away before the lookup, so even a row with a negative code gives
    // no drop row.
    const ArmatureKind* k = type >= 0 ? armature(type) : nullptr;
    return k ? k->name : "";
}

std::string KindTable::dropRowOfTrap(int type) {
    const TrapKind* k = trap(type);
    // A trap's name serves as its drop row only when its row carries Kind_DropRow; actors need no
    // such trait.
    return k && k->has(Kind_DropRow) ? k->name : "";
}
