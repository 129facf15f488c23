/*
 * Builds a collectible sprite for a given kind and, on pickup, turns that kind into coins, health,
 * a life or a shield through the level and its hero. The kind stored at creation later selects
 * both the effect and the sound. The level must be set before dealCollsion, since without one the
 * pickup is used up with no effect and destroy stays silent. Collecting only sets a flag;
 * detaching the sprite is left to destroy.
 */
#include "game/actors/Propers.h"

#include <algorithm>

#include "engine/action/Animate.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/data/FrameAnimation.h"
#include "game/data/UserData.h"

namespace {
constexpr int kChestBonusCoins = 50;
constexpr int kRedGemCoins = 3;
constexpr int kBlueGemCoins = 5;
constexpr int kYellowGemCoins = 4;
constexpr int kDiamondCoins = 10;
constexpr float kCoinSpinDelay = 0.13f;
const char* const kPickupSound = "zuanshi.mp3";
const char* const kCoinSound = "gold.wav";
}  // namespace

Propers* Propers::createWithType(PropersType type) { return engine::createAutoreleased<Propers>(type); }

const char* Propers::frameFor(PropersType type) {
    switch (type) {
    case Gold: return "turntable000.png";
    case Hp: return "hp.png";
    case Chest: return "chest.png";
    case Energy: return "energy.png";
    case R_Gem: return "r_gem.png";
    case B_Gem: return "b_gem.png";
    case Y_Gem: return "y_gem.png";
    case Diamond: return "diamond.png";
    case Pitfall_Protect: return "pitfallProtect.png";
    case FullHp: return "full_hp.png";
    }
    // The empty name makes initPropers skip the cache lookup and start as a plain sprite.
    return "";
}

bool Propers::initPropers(PropersType type) {
    const char* frameName = frameFor(type);
    engine::SpriteFrame* frame =
        *frameName ? engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName) : nullptr;
    // A missing frame is a content error the frame cache has logged; the pickup still works.
    if (!(frame ? engine::Sprite::initWithSpriteFrame(frame) : engine::Sprite::init())) return false;
    if (type == Gold && frame)
        runAction(FrameAnimation::getAnimation(7, "turntable00%d.png", kCoinSpinDelay, 0, true, true));
    setMyPropersType(type);
    return true;
}

void Propers::dealCollsion() {
    LevelServices* level = gameContent;
    Hero* hero = level ? level->getMyHero() : nullptr;
    if (level) {
        switch (getMyPropersType()) {
        case Gold:
            level->addCoins(1);
            // A chest coin counts twice over: once in the coin total and once in the level's tally
            // of shaken coins.
            if (isFromChest) level->addShakenCoinPicked();
            break;
        case Hp:
            if (hero) {
                // Capped at maxHp: 3 of 4 becomes 4, while 4 of 4 stays 4 and the pickup is still
                // consumed.
                hero->hp = std::min(hero->hp + 1, hero->maxHp);
                level->updateHp();
            }
            break;
        case Chest: level->addCoins(kChestBonusCoins); break;
        case Energy:
            UserData::getInstance()->addCurrentLife(1);
            level->updateLife();
            break;
        case R_Gem: level->addCoins(kRedGemCoins); break;
        case B_Gem: level->addCoins(kBlueGemCoins); break;
        case Y_Gem: level->addCoins(kYellowGemCoins); break;
        case Diamond: level->addCoins(kDiamondCoins); break;
        case Pitfall_Protect:
            if (hero) hero->pitfallWudi();
            break;
        case FullHp:
            if (hero) {
                hero->hp = hero->maxHp;
                level->updateHp();
            }
            break;
        }
    }
    // Set even when no level or hero was there to receive the effect. The flag is not tested on
    // entry, so callers must skip dead pickups or the effect applies again.
    isDead = true;
}

void Propers::destroy() {
    // Coins chime (the level turns a run of them into a cascade); every other pickup sparkles.
    if (gameContent) gameContent->playEffect(myPropersType == Gold ? kCoinSound : kPickupSound);
    // Kept last because leaving the parent can release this sprite, so its members are read
    // beforehand.
    removeFromParentAndCleanup(true);
}
