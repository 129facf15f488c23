// Every name the table of kinds gives, with its enumeration's group and its code: what the baked
// "names.plist" holds (the table baker writes it from these), and what the game and the tools look
// names up in. Only the table of kinds (KindList.h) is included, so the tools can read it too.
#pragma once
#include "game/core/KindList.h"

// One entry of "names.plist": the enumeration's group, the name, the code.
struct KindName {
    const char* group;  // "BaseArmatureType", "GameObjectAIType", "PlatformType", ...
    const char* name;
    int value;
};

#define IRONLEAP_KIND_NAME(value, name, ...) {IRONLEAP_KIND_GROUP, name, static_cast<int>(value)},
// clang-format off
inline constexpr KindName kKindNames[] = {
#define IRONLEAP_KIND_GROUP "BaseArmatureType"
    IRONLEAP_ARMATURE_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "GameObjectAIType"
    IRONLEAP_BEHAVIOUR_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "PlatformType"
    IRONLEAP_PLATFORM_LOOKS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "PlatformAIType"
    IRONLEAP_PLATFORM_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "PitfallType"
    IRONLEAP_TRAP_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "PropersType"
    IRONLEAP_PROPERS_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
#define IRONLEAP_KIND_GROUP "ProjectileType"
    IRONLEAP_PROJECTILE_KINDS(IRONLEAP_KIND_NAME)
#undef IRONLEAP_KIND_GROUP
};
// clang-format on
#undef IRONLEAP_KIND_NAME

// The name of a behaviour code (an armature row's default behaviour), or null.
constexpr const char* behaviourName(int ai) {
    for (const KindName& k : kKindNames)
        if (k.value == ai && k.group[0] == 'G') return k.name;  // "GameObjectAIType"
    return nullptr;
}
