// The base of every platform: a one-way ledge the hero lands on from above and that carries him
// while it moves. The tile map knows nothing of platforms; all landing on them happens in the
// platform's own step (ai), which each kind runs after it has set this frame's dx and dy.
//
// The node's position is the platform's bottom-left corner; its size is carried in `width` and
// `height` (the node's content size stays zero). The computer boss takes over one platform as its
// lift: it clears `enabled`, so the platform's own step does nothing, and moves it itself with
// landAndMove.
#pragma once
#include "engine/base/Types.h"
#include "engine/scene/Node.h"
#include "game/core/GameTypes.h"

namespace engine {
class Sprite;
}
class LevelStage;
class HeroContact;

class PlatformBase : public engine::Node {
public:
    // ---- fields -------------------------------------------------------------------------------
    bool isMoveUp = false, isMoveDown = false, isMoveLeft = false, isMoveRight = false;
    float dy = 0, dx = 0;           // this frame's displacement, points
    engine::Vec2 speed;             // points per second: x for horizontal, y for vertical travel
    engine::Vec2 startPos, endPos;  // the two ends of the travel
    PlatformType myPlatformType = Platform_Type_0;
    PlatformAIType myPlatformAIType = Platform_Ai_Normal;
    engine::Rect mapRect;               // the rectangle of the platform's map object
    float height = 0;                   // the picture's height
    float width = 0;                    // whole tiles of the map rectangle x the end piece's width
    bool enabled = true;                // false: the own step neither carries nor moves
    LevelStage* gameContent = nullptr;  // not owned; a platform asks only about the level as it stands

    // ---- virtual operations -------------------------------------------------------------------
    // One frame: the base step lands the hero if he comes down onto the top, carries him by
    // (dx, dy) and moves the platform by (dx, dy).
    virtual void ai(float dt);
    virtual void initDatas() {}
    virtual engine::Vec2 getSpeed() const { return speed; }
    virtual void setSpeed(const engine::Vec2& v) { speed = v; }
    virtual engine::Vec2 getStartPos() const { return startPos; }
    virtual void setStartPos(const engine::Vec2& p) { startPos = p; }
    virtual engine::Vec2 getEndPos() const { return endPos; }
    virtual void setEndPos(const engine::Vec2& p) { endPos = p; }
    virtual PlatformType getMyPlatformType() const { return myPlatformType; }
    virtual void setMyPlatformType(PlatformType t) { myPlatformType = t; }
    virtual PlatformAIType getMyPlatformAIType() const { return myPlatformAIType; }
    virtual void setMyPlatformAIType(PlatformAIType t) { myPlatformAIType = t; }
    // (x, y, width, height) from the node position, in the object layer's space.
    engine::Rect getBoundingBox() const override;
    // The switch of a switch-started kind (the level scene builds it); others have none.
    virtual void setSwitchSprite(engine::Sprite*) {}
    virtual engine::Sprite* getSwitchSprite() const { return nullptr; }

    // ---- plain operations ---------------------------------------------------------------------
    bool init() override { return Node::init(); }
    bool initPlatform(PlatformType type);
    // Both of the above: what each kind's create runs.
    bool init(PlatformType type) { return init() && initPlatform(type); }
    // Stores the level scene and builds the pictures; called once the map rectangle, speed, ends,
    // position and first direction are set.
    void setGameContent(LevelStage* layer);
    LevelStage* getGameContent() const { return gameContent; }
    void setMapRect(const engine::Rect& r) { mapRect = r; }
    const engine::Rect& getMapRect() const { return mapRect; }
    bool isEnabled() const { return enabled; }
    void setEnabled(bool on) { enabled = on; }

    // The landing rule and the move, whether or not the platform is enabled (the boss's lift):
    // a hero coming down onto the top (or standing on it) is put on it and carried by (moveX,
    // moveY), then the platform moves by the same.
    void landAndMove(float moveX, float moveY);

    // Picture frames of the ends and the middle pieces (the right end is the left one mirrored).
    static constexpr const char* kEndFrame = "step1_left.png";
    static constexpr const char* kMiddleFrame = "step1_center.png";

protected:
    HeroContact* hero() const;
    // The switch of a switch-started kind: the hero's body on it turns it on, which its picture
    // shows; whether it did.
    bool pressSwitch(engine::Sprite* switchSprite);
    // Whether the hero's body box (where he is now) overlaps the platform.
    bool heroStandsOn() const;

private:
    void initPictures();
    // Replaces what would make the platform stop dead or run away (numbers that are no numbers,
    // negative speeds), each with one log line naming the platform.
    void checkSettings();
};
