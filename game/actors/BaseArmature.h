// The base of every skeleton-animated actor of a level: the hero, the enemies and the bosses.
//
// An actor is a node that owns one skeleton node (its child at (0, 0)), keeps its action state,
// facing, speeds and hit points, and answers the geometric questions of the rest of the game:
// where its body box is now, where it will be after the next step, where its weapon or attack
// box is. It also carries the common reactions to being hit (red flash, floating number) and to
// dying (burst, coin drop, removal).
//
// Positions are in tile-map points, the actor's position at the skeleton's origin (the feet,
// centred). Hits never change `hp` directly: dealHurt collects them in `damages` and the level
// applies them once per frame with dealDamages, so several hits in one frame add up and an actor
// is cleared at most once per frame.
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"
#include "game/world/TileCollider.h"

namespace engine {
class SkeletonAnimation;
}
class LevelServices;

class BaseArmature : public engine::Node, public TileCollider {
public:
    // The slot names the game looks up in every skeleton.
    static const std::string kBodyBox;     // "Body_Box"
    static const std::string kAttackBox;   // "Attack_Box"
    static const std::string kBodySkill;   // "Body_Skill"
    static const std::string kWeaponSlot;  // "weapon"
    static const std::string kMoneySlot;   // "money"

    // The skeleton JSON and atlas of each armature type (empty for a value without one), from the
    // table of kinds.
    struct SkeletonFiles {
        std::string json;
        std::string atlas;
    };
    static SkeletonFiles skeletonFilesFor(BaseArmatureType type);

    // ---- fields (the level, the HUD, traps and collision read and write them directly) -------
    engine::SkeletonAnimation* skeleton = nullptr;  // child of this node; owned by the tree
    ActionState actionState = State_None;
    CurrentFrameType currentFrameType = Frame_None;  // one-frame mailbox of animation events
    BaseArmatureType myBaseArmatureType = E_Robot;
    GameObjectAIType myGameObjectAIType = Hero_Ai;
    engine::Vec2 baseSpeed;  // configured speed (points per second)
    bool isHurting = false;  // the hurt flash is running
    engine::Vec2 velocity;
    engine::Vec2 nextPosition;
    engine::Vec2 lastPosition;
    bool isOnGround = false;
    float attackRange = 0;
    float attackInterval = 0;
    int hp = 0;
    int maxHp = 0;
    int ATTACK = 0;
    int damages = 0;  // collected this frame, negative for damage
    bool isOnPlatform = false;
    bool canPatrol = false;
    engine::Vec2 startPos, endPos;
    bool isMoveLeft = false, isMoveRight = false, isMoveUp = false, isMoveDown = false;
    engine::Rect currentBodyRect;
    DirectionType myDirection = Direction_Right;
    engine::Vec2 speed;  // an enemy's current speed (bosses change it)
    LevelServices* gameContent = nullptr;
    engine::Rect localBodyRect;  // body box relative to the position, before mirroring; cached

    BaseArmature() = default;
    ~BaseArmature() override = default;
    BaseArmature(const BaseArmature&) = delete;
    BaseArmature& operator=(const BaseArmature&) = delete;

    // ---- virtual operations -----------------------------------------------------------------
    virtual void attack();
    virtual void idle();
    virtual void move();
    virtual void dead();
    virtual void hurtAni();
    virtual void goDirectionAni();
    virtual void updatePos(float dt) = 0;
    virtual void dealHurt(int damage);
    virtual bool isFaceLeft();
    virtual void setFaceLeft(bool left);
    virtual bool changeState(ActionState next);
    virtual ActionState getActionState() { return actionState; }
    virtual void setActionState(ActionState s) { actionState = s; }
    virtual CurrentFrameType getCurrentFrameType() { return currentFrameType; }
    virtual void setCurrentFrameType(CurrentFrameType t) { currentFrameType = t; }
    virtual BaseArmatureType getMyBaseArmatureType() { return myBaseArmatureType; }
    virtual void setMyBaseArmatureType(BaseArmatureType t) { myBaseArmatureType = t; }
    virtual GameObjectAIType getMyGameObjectAIType() { return myGameObjectAIType; }
    virtual void setMyGameObjectAIType(GameObjectAIType t) { myGameObjectAIType = t; }
    virtual DirectionType getMyDirection() { return myDirection; }
    virtual void setMyDirection(DirectionType d) { myDirection = d; }

    // ---- what the level asks of a kind (the table of kinds answers unless a class knows better) --
    // Whether the level runs it through the tiles each frame, as it does the hero.
    virtual bool usesTileCollision();
    // After the level's tile pass of a frame (sub-stepped or not).
    virtual void afterTileCollision(bool subStepped) { (void)subStepped; }
    // Whether the hero's swing can touch it at all, and whether a touch hurts it now.
    virtual bool canBeHitBySwing();
    virtual bool isArmouredNow();
    // Whether its kill counts towards the boss achievement.
    virtual bool isBossKind();

    // ---- a body of the map's collision passes -----------------------------------------------
    TileBody getTileBody() override;
    void setTileBody(const TileBody& body) override;
    engine::Rect getCollisionBox() override;

    // ---- plain operations ---------------------------------------------------------------------
    // Builds the skeleton of `type` with its crossfades and hangs it under this node. A type
    // without a skeleton file leaves the actor without one.
    void loadDatas(BaseArmatureType type);
    void faceTo(DirectionType dir);
    float getCurrentAnimationLastTime();

    void refreshCurrentBodyRect();
    engine::Rect getBodyRect(const std::string& name);
    engine::Rect getNextPostionBodyRect(const std::string& name);
    float getLeftX();
    float getRightX();
    float getTopY();
    float getBottomY();
    engine::Vec2 getBottomCenter();
    engine::Vec2 getTopCenter();
    engine::Vec2 getLeftBottom();
    engine::Vec2 getLeftTop();
    engine::Vec2 getRightBottom();
    engine::Vec2 getRightTop();
    engine::Vec2 getCenterPoint();

    void checkPos(float dt);
    void dealDamages();

    void setGameContent(LevelServices* layer) { gameContent = layer; }
    LevelServices* getGameContent() const { return gameContent; }

    bool isHeroType() const { return myBaseArmatureType < 0; }

protected:
    // Whether this actor is drawn mirrored (X scale -1): a hero facing left, an enemy facing right.
    bool isMirrored();
    // Mirrors a box relative to the actor about its x when the actor is drawn mirrored.
    engine::Rect mirrored(engine::Rect r);
    // The box of the slot's region in the current pose, relative to the actor, extents starting
    // at 0 so that it always holds the skeleton's origin. Zero rect when the slot shows no region.
    engine::Rect slotPoseBox(const std::string& slot);
    // The box of the slot's region from its setup offset, scale and size (bones ignored).
    engine::Rect slotSetupBox(const std::string& slot);
    // The map's height in points, 0 when the level has no map.
    float mapHeight() const;
    float mapWidth() const;
    void playEffect(const std::string& file);
};
