#include "game/core/PlatformBase.h"

#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "game/core/HeroContact.h"
#include "game/core/LevelStage.h"
#include "game/hazards/PitfallArt.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Sprite;
using engine::Vec2;

namespace {
// The level's tiles are 32 points; a platform built without a map measures itself by that.
constexpr float kDefaultTileWidth = 32;
// More pieces than any map is wide: a rectangle beyond that is a broken map, not a long ledge.
constexpr int kMaxPieces = 4096;

const char* aiTypeName(PlatformAIType ai) {
    static const char* const names[] = {"Platform_Ai_Normal",
                                        "Platform_Ai_Left_And_Right",
                                        "Platform_Ai_Up_And_Down",
                                        "Platform_Ai_Normal_And_Break",
                                        "Platform_Ai_Round_Move",
                                        "Platform_Ai_Control_Left_And_Right",
                                        "Platform_Ai_Control_Up_And_Down"};
    return ai >= 0 && ai <= 6 ? names[ai] : "platform";
}

bool finite(const Vec2& v) { return std::isfinite(v.x) && std::isfinite(v.y); }
}  // namespace

bool PlatformBase::initPlatform(PlatformType type) {
    setMyPlatformType(type);
    return true;
}

HeroContact* PlatformBase::hero() const { return gameContent ? gameContent->getHeroContact() : nullptr; }

bool PlatformBase::pressSwitch(engine::Sprite* switchSprite) {
    HeroContact* h = hero();
    if (!h || !switchSprite || !h->bodyBox().intersectsRect(switchSprite->getBoundingBox())) return false;
    switchSprite->setSpriteFrame("button_yes.png");
    return true;
}

Rect PlatformBase::getBoundingBox() const {
    const Vec2& p = getPosition();
    return {p.x, p.y, width, height};
}

bool PlatformBase::heroStandsOn() const {
    HeroContact* h = hero();
    return h && h->bodyBox().intersectsRect(getBoundingBox());
}

void PlatformBase::setGameContent(LevelStage* layer) {
    gameContent = layer;
    checkSettings();
    initPictures();
}

void PlatformBase::checkSettings() {
    const Vec2 at = getPosition();
    const char* name = aiTypeName(myPlatformAIType);
    if (!finite(at)) {
        engine::log("%s: position is not a number; placed at (0, 0)", name);
        setPosition(0, 0);
    }
    if (!finite(speed)) {
        engine::log("%s at (%g, %g): speed is not a number; it stands still", name, at.x, at.y);
        speed = Vec2();
    } else if (speed.x < 0 || speed.y < 0) {
        // The shuttles turn by comparing with their ends: a negative speed would carry the
        // platform away from both for ever.
        engine::log("%s at (%g, %g): speed (%g, %g) is negative; its size is used", name, at.x, at.y, speed.x, speed.y);
        speed = Vec2(std::fabs(speed.x), std::fabs(speed.y));
    }
    if (!finite(startPos) || !finite(endPos)) {
        engine::log("%s at (%g, %g): its end point is not a number; it stands still", name, at.x, at.y);
        startPos = endPos = getPosition();
        isMoveLeft = isMoveRight = isMoveUp = isMoveDown = false;
    }
}

void PlatformBase::initPictures() {
    Sprite* left = pitfallart::frameSprite(kEndFrame);
    const engine::Size end = left->getContentSize();
    left->setPosition(end.width / 2, end.height / 2);
    addChild(left);
    height = end.height;

    float tileWidth = kDefaultTileWidth;
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    if (map && map->tileSize.width > 0) tileWidth = map->tileSize.width;
    const float tiles = mapRect.size.width / tileWidth;
    const int n = std::isfinite(tiles) && tiles > 0 ? static_cast<int>(std::fmin(tiles, kMaxPieces)) : 0;
    width = static_cast<float>(n) * end.width;
    if (n < 3) {
        engine::log("PlatformBase init error");
        return;
    }
    Vec2 last = left->getPosition();
    float lastWidth = end.width;
    for (int i = 1; i <= n - 2; ++i) {
        Sprite* middle = pitfallart::frameSprite(kMiddleFrame);
        lastWidth = middle->getContentSize().width;
        last = Vec2(left->getPositionX() + static_cast<float>(i) * lastWidth, height / 2);
        middle->setPosition(last);
        addChild(middle);
    }
    Sprite* right = pitfallart::frameSprite(kEndFrame);
    right->setFlippedX(true);
    right->setPosition(last.x + lastWidth, height / 2);
    addChild(right);
}

void PlatformBase::ai(float) {
    if (!enabled) return;
    landAndMove(dx, dy);
}

void PlatformBase::landAndMove(float moveX, float moveY) {
    const Vec2 moved(getPositionX() + moveX, getPositionY() + moveY);
    if (HeroContact* h = hero()) {
        const Rect box = getBoundingBox();
        const float top = box.getMaxY();
        const float p = h->lastPos().y;
        const float q = h->nextPos().y;
        // From above only: a rising platform may catch a hero whose feet were above its old top
        // by this frame's rise (and his own fall); a still or sinking one needs them at its new top.
        const bool fromAbove = moveY > 0 ? p >= top - moveY - (p - q) : p >= top + moveY;
        if (fromAbove && h->nextBodyBox().intersectsRect(box)) {
            h->updateStates();
            h->onPlatform() = true;
            h->nextPos().x += moveX;
            // The new top, summed as the next step will sum it: the feet stay exactly on it, and the
            // next step's overlap test (edges included) cannot miss by a rounding.
            h->nextPos().y = moved.y + height;
            h->motion().y = 0;
        }
    }
    setPosition(moved);
}
