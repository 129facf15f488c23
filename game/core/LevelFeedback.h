// The level's feedback to what its objects do: numbers and effects shown over the map, flashes,
// sparks and kicks of the picture, sounds, and the frame animations objects run. One of the four
// faces of LevelServices.
#pragma once
#include <string>

#include "engine/base/Types.h"

namespace engine {
class Animate;
}  // namespace engine

class BaseArmature;

class LevelFeedback {
public:
    virtual ~LevelFeedback() = default;

    // ---- feedback effects, sounds, animations -----------------------------------------------
    virtual void showHpLabel(const engine::Vec2& position, int value, int type) = 0;
    // Pictures only (a flash, sparks, a kick of the camera): an actor took `damage`; a blast went
    // off at `position` (a burst, an exploding shot); a boss died.
    virtual void showHitFeedback(BaseArmature* actor, int damage) { (void)actor, (void)damage; }
    virtual void showBlastFeedback(const engine::Vec2& position) { (void)position; }
    virtual void showBossDeathFeedback() {}
    virtual void showCollsionEffect(const engine::Vec2& position) = 0;
    virtual void showHeroAttackEffect(const engine::Vec2& position) = 0;
    virtual void showE_TrapBomb(const engine::Vec2& position) = 0;
    virtual void showWaterFlower() = 0;
    virtual void showHeroHurtWarning() = 0;
    virtual void showHpWarning() = 0;
    virtual void playEffect(const std::string& file) = 0;
    virtual void playSound(int type, const std::string& file) = 0;
    virtual engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                          bool loopForever, bool restoreOriginalFrame) = 0;
};
