// The player's actor. It runs, jumps (once more in the air), falls under gravity, swings its
// weapon at the weapon's speed, is slowed by water, reveals hidden areas around itself, can be
// shielded against traps, and after breaking a gold chest stands still and shakes out its coins.
//
// The HUD steers it by flags (isMoveLeft / isMoveRight, isJumpHeld) and calls jump and attack;
// the level drives it every frame (updatePos before traps and pickups, then the tile collision
// turns nextPosition into the new position, then dealWuDi and dealDamages).
#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/actors/BaseArmature.h"
#include "game/core/HeroContact.h"

namespace engine {
class Sprite;
class Label;
}  // namespace engine
class Pitfall;

// Skin per weapon (weapon i shows skinsNames[i]) and the attack animation's speed per weapon.
extern const std::array<const char*, 8> skinsNames;
extern const std::array<float, 8> timeScales;

class Hero : public BaseArmature, public HeroContact {
public:
    bool isJumpHeld = false;
    bool isInvincible = false;
    int isFirstJumpUsed = 1;
    int isSecondJumpUsed = 0;
    int weaponIndex = 0;
    bool isBounced = false;  // launched by a bounce pad: the released-jump cap does not apply
    bool isInWater = false;
    bool isShakingLock = false;  // spilling a chest: stands still, the HUD ignores presses
    bool isShakeStarted = false;
    bool isShaking = false;
    double shakeTime = 0;
    int coinsExported = 0;
    double coinTimer = 0;
    bool isPitfallProtect = false;
    engine::Sprite* clipSprite = nullptr;  // the level's hidden-layer stencil; not owned
    engine::Sprite* protectSprite = nullptr;
    engine::Sprite* protectIcon = nullptr;
    float protectTime = 0;
    engine::Label* protectLabel = nullptr;
    bool isNeverHurt = true;
    bool isInHiddenArea = false;
    bool canBeHurtByPitfall = true;
    std::vector<engine::RefPtr<Pitfall>> revealedAreas;
    // Assists, in seconds (0: off, the game as designed). Coyote time: a jump pressed this long
    // after walking off a ledge is still the ground jump. Jump buffering: a jump pressed this
    // long before landing, with no air jump left, happens on landing.
    float coyoteWindow = 0;
    float jumpBufferWindow = 0;

    // ---- what the traps and platforms touch --------------------------------------------------
    engine::Rect bodyBox() override { return getBodyRect(kBodyBox); }
    engine::Rect nextBodyBox() override { return getNextPostionBodyRect(kBodyBox); }
    int zOrder() const override { return getLocalZOrder(); }
    bool invincible() const override { return isInvincible; }
    bool trapProof() const override { return isPitfallProtect; }
    bool& trapHurtReady() override { return canBeHurtByPitfall; }
    bool& bounced() override { return isBounced; }
    bool& onPlatform() override { return isOnPlatform; }
    int& hitPoints() override { return hp; }
    engine::Vec2 lastPos() const override { return lastPosition; }
    engine::Vec2& nextPos() override { return nextPosition; }
    engine::Vec2& motion() override { return velocity; }

    static Hero* create(BaseArmatureType type);
    using BaseArmature::init;
    bool init(BaseArmatureType type) { return initHero(type); }
    bool initHero(BaseArmatureType type);

    void changeWeapon();
    void jump();
    void attack() override;
    void jumpAni();
    void fallAni();
    void goDirectionAni() override;
    void updateStates() override;
    void dealHurt(int damage) override;
    void dealWuDi();
    void hurtAni() override;
    void pitfallWudi();
    void dealOver();
    void startShakeGolds();
    void coinsExport();
    void playShake2();
    void dealPropers();
    void updateClip();
    void updatePos(float dt) override;

    // The hero's side of the map's collision passes: the jump flag goes with the body, and a
    // landing resets the jumps.
    TileBody getTileBody() override;
    void landOnGround() override;

private:
    void installListeners();
    void removeShield();
    void swingHits();
    void endShake();
    void revealHiddenAreas();
    void wade();
    float airborneTime_ = 0;  // since the hero last stood
    bool leftGroundByJump_ = false;
    float bufferAge_ = -1;         // since the buffered press; below 0: none
    bool bufferReleased_ = false;  // the buffered press was let go before landing
    bool cutAfterTakeoff_ = false;
};
