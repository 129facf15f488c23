// The base of every moving or breaking platform. The platform kinds themselves come with the
// platform room; the level scene already keeps, steps and clears them through this interface.
#pragma once
#include "engine/scene/Node.h"
#include "game/level/GameTypes.h"

namespace engine {
class Sprite;
}
class LevelServices;

class PlatformBase : public engine::Node {
public:
    virtual void ai(float dt) = 0;
    virtual void setGameContent(LevelServices* layer) { gameContent = layer; }
    LevelServices* getGameContent() const { return gameContent; }

    PlatformType getMyPlatformType() const { return myPlatformType; }
    void setMyPlatformType(PlatformType t) { myPlatformType = t; }
    PlatformAIType getMyPlatformAIType() const { return myPlatformAIType; }
    void setMyPlatformAIType(PlatformAIType t) { myPlatformAIType = t; }

    void setSpeed(const engine::Vec2& v) { speed = v; }
    void setStartPos(const engine::Vec2& p) { startPos = p; }
    void setEndPos(const engine::Vec2& p) { endPos = p; }
    void setMapRect(const engine::Rect& r) { mapRect = r; }

    PlatformType myPlatformType = Platform_Type_0;
    PlatformAIType myPlatformAIType = Platform_Ai_Normal;
    LevelServices* gameContent = nullptr;
    engine::Rect mapRect;
    engine::Vec2 speed, startPos, endPos;
    bool isMoveLeft = false, isMoveRight = false, isMoveUp = false, isMoveDown = false;
    engine::Sprite* switchSprite = nullptr;  // switch-controlled kinds only
};
