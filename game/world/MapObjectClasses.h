// The classes a level designer gives map objects in Tiled: one per enemy, platform, pickup and
// trap kind of the table of kinds, each with the properties the map reader looks at and their
// defaults. Tiled writes an object's class as its "type" and leaves out every property still at the
// class's default, so the map reader fills those in from here (a baked map writes every property
// and needs nothing filled in). The Tiled project (tools/tiled) is written from the same rows.
// Header only, with nothing but the language and the table of kinds: the tools build without the
// game.
#pragma once
#include <cstring>
#include <string>
#include <vector>

#include "game/core/KindNames.h"

namespace MapObjectClasses {

// How Tiled shows a member: "string", "float" or "int"; `choices` names one of the enumerations
// below for a pick list (its values are texts).
struct Member {
    const char* name;
    const char* type;
    const char* choices;  // null, or "Facing", "Direction", "EnemyAi", "PlatformLook", "PlatformAi"
    std::string value;    // the default, as the map would write it
};

struct Class {
    std::string name;   // the kind's name in "names.plist", also the object's "type"
    const char* group;  // the object group it belongs in
    const char* color;  // its colour in the editor, "#rrggbb"
    std::vector<Member> members;
};

struct Choices {
    const char* name;
    std::vector<std::string> values;
};

// The behaviour an enemy kind gets when a designer places it (its row's default behaviour); the
// designer picks another from the list.
inline const char* defaultBehaviour(const char* armature) {
#define IRONLEAP_MOC_DEFAULT(value, name, skeleton, mixes, dy, hurt, contact, kill, ai, ...) \
    if (std::strcmp(name, armature) == 0) return behaviourName(static_cast<int>(ai));
    IRONLEAP_ARMATURE_KINDS(IRONLEAP_MOC_DEFAULT)
#undef IRONLEAP_MOC_DEFAULT
    return "Enemy_Ai_Idle";
}

inline bool isHero(const char* armature) { return std::strncmp(armature, "Hero_", 5) == 0; }

inline std::vector<Choices> choices() {
    std::vector<Choices> out;
    out.push_back({"Facing", {"L", "R"}});
    out.push_back({"Direction", {"L", "R", "U", "D"}});
    Choices ai{"EnemyAi", {}};
#define IRONLEAP_MOC_AI(value, name, word, cls, traits) \
    if (std::strcmp(name, "Hero_Ai") != 0) ai.values.push_back(name);
    IRONLEAP_BEHAVIOUR_KINDS(IRONLEAP_MOC_AI)
#undef IRONLEAP_MOC_AI
    out.push_back(ai);
    Choices looks{"PlatformLook", {}};
#define IRONLEAP_MOC_LOOK(value, name) looks.values.push_back(name);
    IRONLEAP_PLATFORM_LOOKS(IRONLEAP_MOC_LOOK)
#undef IRONLEAP_MOC_LOOK
    out.push_back(looks);
    Choices moves{"PlatformAi", {}};
#define IRONLEAP_MOC_MOVE(value, name, cls, traits) moves.values.push_back(name);
    IRONLEAP_PLATFORM_KINDS(IRONLEAP_MOC_MOVE)
#undef IRONLEAP_MOC_MOVE
    out.push_back(moves);
    return out;
}

// The properties of a trap kind beyond its "ID": what the map reader reads for it, with the
// defaults the shipped levels use most.
inline std::vector<Member> trapMembers(const std::string& kind) {
    if (kind == "Fire" || kind == "H_Thorns")
        return {{"RT", "string", "Direction", "U"},
                {"IDLE_TIME", "float", nullptr, "2"},
                {"AT_TIME", "float", nullptr, "1"}};
    if (kind == "New_Fire")
        return {{"RT", "string", "Direction", "U"},
                {"AT_POINT", "float", nullptr, "0"},
                {"AT_TIME", "float", nullptr, "1"},
                {"LOOP_TIME", "float", nullptr, "3"}};
    if (kind == "Laser")
        return {{"EP", "string", nullptr, ""}, {"AP", "string", nullptr, ""}, {"IDLE_TIME", "float", nullptr, "1"}};
    if (kind == "HiddenArea" || kind == "Death")
        return {{"LEFT_TOP", "string", nullptr, ""}, {"RIGHT_BOTTOM", "string", nullptr, ""}};
    if (kind == "GoldChest") return {{"NAME", "string", nullptr, ""}};
    if (kind == "Indicator" || kind == "Indicator_Death")
        return {{"RT", "string", "Direction", kind == "Indicator" ? "R" : "U"}, {"TYPE", "int", nullptr, "1"}};
    if (kind == "Hidden_Enemy") return {{"TYPE", "int", nullptr, "1"}};
    return {};
}

// The home map's achievement stands (as many as the game has achievements) and decorations.
constexpr int kHomeAchievements = 19, kHomeDecorations = 9;

// Every class, in the order of the table of kinds: enemies, platforms, pickups, traps; then the
// platforms by look and the home map's objects.
inline std::vector<Class> all() {
    std::vector<Class> out;
#define IRONLEAP_MOC_ENEMY(value, name, ...)                                 \
    if (!isHero(name))                                                       \
        out.push_back({name,                                                 \
                       "enemyGroup",                                         \
                       "#e04848",                                            \
                       {{"ID", "string", nullptr, name},                     \
                        {"AI", "string", "EnemyAi", defaultBehaviour(name)}, \
                        {"RT", "string", "Facing", "L"},                     \
                        {"EP", "string", nullptr, ""}}});
    IRONLEAP_ARMATURE_KINDS(IRONLEAP_MOC_ENEMY)
#undef IRONLEAP_MOC_ENEMY
#define IRONLEAP_MOC_PLATFORM(value, name, cls, traits)                                                             \
    {                                                                                                               \
        Class c{name,                                                                                               \
                "platformGroup",                                                                                    \
                "#f0f0f0",                                                                                          \
                {{"ID", "string", "PlatformLook", "Platform_Type_0"}, {"AI", "string", "PlatformAi", name}}};       \
        const bool still =                                                                                          \
            std::strcmp(name, "Platform_Ai_Normal") == 0 || std::strcmp(name, "Platform_Ai_Normal_And_Break") == 0; \
        const bool vertical = std::strstr(name, "Up_And_Down") != nullptr;                                          \
        c.members.push_back({"EP", "string", nullptr, ""});                                                         \
        c.members.push_back({"V", "string", nullptr, still ? "0 0" : vertical ? "0 100" : "100 0"});                \
        if ((traits)&Kind_HasSwitch) c.members.push_back({"CP", "string", nullptr, ""});                            \
        out.push_back(std::move(c));                                                                                \
    }
    IRONLEAP_PLATFORM_KINDS(IRONLEAP_MOC_PLATFORM)
#undef IRONLEAP_MOC_PLATFORM
#define IRONLEAP_MOC_PICKUP(value, name) \
    out.push_back({name, "coinGroup", "#f0c020", {{"ID", "string", nullptr, name}}});
    IRONLEAP_PROPERS_KINDS(IRONLEAP_MOC_PICKUP)
#undef IRONLEAP_MOC_PICKUP
#define IRONLEAP_MOC_TRAP(value, name, cls, traits, art1, art2)                      \
    {                                                                                \
        Class c{name, "objectsGroup", "#40a0e0", {{"ID", "string", nullptr, name}}}; \
        for (Member & m : trapMembers(name)) c.members.push_back(std::move(m));      \
        out.push_back(std::move(c));                                                 \
    }
    IRONLEAP_TRAP_KINDS(IRONLEAP_MOC_TRAP)
#undef IRONLEAP_MOC_TRAP
    // The shipped levels name a platform object after its look and give its motion as "AI": a
    // still platform unless the designer picks another.
#define IRONLEAP_MOC_LOOK(value, name)                                    \
    out.push_back({name,                                                  \
                   "platformGroup",                                       \
                   "#f0f0f0",                                             \
                   {{"ID", "string", "PlatformLook", name},               \
                    {"AI", "string", "PlatformAi", "Platform_Ai_Normal"}, \
                    {"EP", "string", nullptr, ""},                        \
                    {"V", "string", nullptr, "0 0"}}});
    IRONLEAP_PLATFORM_LOOKS(IRONLEAP_MOC_LOOK)
#undef IRONLEAP_MOC_LOOK
    // The home map: a stand for each achievement ("CJ1".."CJ19") and its decorations.
    for (int i = 1; i <= kHomeAchievements; ++i)
        out.push_back({"CJ" + std::to_string(i),
                       "objectsGroupInHomeMap",
                       "#c080ff",
                       {{"ID", "string", nullptr, "CJ" + std::to_string(i)}}});
    for (int i = 1; i <= kHomeDecorations; ++i)
        out.push_back({"decoration_" + std::to_string(i),
                       "objectsGroupInHomeMap",
                       "#80c080",
                       {{"ID", "string", nullptr, "decoration_" + std::to_string(i)}}});
    return out;
}

// The class of that name, or null.
inline const Class* find(const std::string& name) {
    static const std::vector<Class> classes = all();
    for (const Class& c : classes)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace MapObjectClasses
