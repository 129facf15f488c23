// Builds the level's objects by type code (the codes of GameTypes.h) with the class the table of
// kinds (KindList.h) names for the code, so that what a map names is exactly what gets built. It
// also holds the frame-animation builder that every scene uses.
//
// Kinds whose classes the game does not have yet build nothing and say so in one log line naming
// the kind; the level then skips the object.
#pragma once
#include <string>

#include "game/core/GameTypes.h"

namespace engine {
class Animate;
}
class BaseArmature;
class PlatformBase;
class Pitfall;
class Propers;
class ProjectileBase;

class GameObjectFactory {
public:
    static GameObjectFactory* getInstance();
    static void destroy();

    // The class of `ai` built with the armature `type`, its AI type set to `ai`; auto-released,
    // placed nowhere. Null for an AI type without a class.
    BaseArmature* createArmatureObject(BaseArmatureType type, GameObjectAIType ai);
    // The class of `ai` built with the look `type`, its platform AI type set to `ai`.
    PlatformBase* createPlatformObject(PlatformType type, PlatformAIType ai);
    // The trap class of `type`; null for a value that is no trap.
    Pitfall* createPitfallObject(PitfallType type);
    // A pickup of `type` (every value is passed through).
    Propers* createPropersObject(PropersType type);
    // The projectile class of `type`; null for an unknown value.
    ProjectileBase* createProjectileObject(ProjectileType type);

    // An animate action over the sprite frames pattern % i for i = firstIndex..lastIndex, `delay`
    // seconds each, looping forever or played once, restoring the sprite's own frame when done if
    // asked. Frames missing from the sprite-frame cache are left out.
    static engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                         bool loopForever, bool restoreOriginalFrame);

private:
    GameObjectFactory() = default;
    static GameObjectFactory* instance_;
};
