// Spawning: every object of a level enters through one of these. Each builds the object with the
// factory, fills in what its class needs before it builds its pictures, hangs it into the map at
// its fixed parent and z-order, hands it this scene and registers it in the list for its kind.
// A kind the factory cannot build yet is skipped (the factory has logged it).
#include <cstdio>

#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"
#include "engine/tilemap/TMXLayer.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/Hero.h"
#include "game/actors/HeroTuning.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/KindTable.h"
#include "game/core/PlatformBase.h"
#include "game/core/StringToEnumUtil.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/FireControlPitfall.h"
#include "game/hazards/FirePitfall.h"
#include "game/hazards/LaserPitfall.h"
#include "game/hazards/TwoKeyPitfall.h"
#include "game/level/GameLayer.h"
#include "game/level/GameObjectFactory.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

namespace {
GameObjectFactory* factory() { return GameObjectFactory::getInstance(); }
}  // namespace

// The map has to be loaded first, because addHero and the other spawn methods hang their objects
// below gameMap. The delegate is set and the hero exists before loadDatas runs, so whatever the
// loading reports to this scene finds both in place.
void GameLayer::initObjects(const std::string& mapName) {
    GameMap* map = GameMap::create();
    // Without its map there is no level to play (the map has named the file).
    if (!map || !map->addMap(mapName)) return;
    gameMap = map;
    gameMap->initGame();
    addChild(gameMap, 1);
    // The stored role index runs 4 ahead of the armature codes: index 4 gives code 0, index 5
    // gives code 1. The position given here holds until addBornPos moves the hero.
    addHero(static_cast<BaseArmatureType>(UserData::getInstance()->getUsedRoleIndex() - 4),
            Vec2(HeroTuning::kRunSpeed, 0), 4, 0, Vec2(visibleSize.width / 3, 200), Direction_Right);
    gameMap->setDelegate(this);
    gameMap->loadDatas();
    initBackgrounds();
}

// If the factory returns nothing, or an object that is no Hero, this leaves before setMyHero, and
// users of myHero have to cope with null as addBornPos does. The x of the position is the hero's
// left edge, hence the added half width.
void GameLayer::addHero(BaseArmatureType type, const Vec2& speed, int hp, int attack, const Vec2& position,
                        DirectionType) {
    auto* hero = dynamic_cast<Hero*>(factory()->createArmatureObject(type, Hero_Ai));
    if (!hero) return;
    hero->baseSpeed = speed;
    hero->maxHp = hp;
    hero->hp = hp;
    hero->ATTACK = attack;
    hero->changeWeapon();
    Rect body = hero->getBodyRect("Body_Box");
    hero->setPosition(position + Vec2(body.size.width * 0.5f, 0));
    // Children of gameMap are layered by these numbers: above-map enemies at 30, the hero at 50,
    // water at 51 so that it covers him, and projectiles at 100.
    gameMap->addChild(hero, 50);
    hero->setGameContent(this);
    hero->faceTo(Direction_Right);
    setMyHero(hero);
}

void GameLayer::addBornPos(const Vec2& position) {
    recordPos = position;
    if (!myHero) return;
    Rect body = myHero->getBodyRect("Body_Box");
    // The point is the lower-left corner of the body box, so half its size is added: a 40 by 60
    // box at (100, 200) puts the hero at (120, 230).
    myHero->setPosition(position.x + body.size.width * 0.5f, position.y + body.size.height * 0.5f);
    engine::TMXLayer* hidden = gameMap ? gameMap->hiddenLayer : nullptr;
    if (!hidden || !gameMap->tiledMap) return;
    // The cut-out that shows the hero inside secret passages: the cover is drawn only where the
    // stencil is not, and the hero grows the stencil while it stands in a hidden area.
    engine::Sprite* stencil = engine::Sprite::createWithSpriteFrameName("shadow.png");
    if (!stencil) stencil = engine::Sprite::create();
    if (stencil->getTexture()) stencil->getTexture()->setAntiAliasTexParameters();
    stencil->setPosition(visibleSize.width * 0.5f, visibleSize.height * 0.5f);
    stencil->setOpacity(100);
    // At scale 0 the stencil covers nothing, and with the inverted clip below the whole hidden
    // layer is drawn until the hero enlarges it.
    stencil->setScale(0);
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setAnchorPoint(Vec2(0, 0));
    clip->setPosition(0, 0);
    clip->setAlphaThreshold(0.05f);
    clip->setInverted(true);
    gameMap->tiledMap->addChild(clip, 100000);
    clip->addChild(hidden);
    // The hero gets the stencil, not the clipping node: scaling this sprite is what opens the
    // hole.
    myHero->clipSprite = stencil;
}

// Sets an enemy up from two tables: the armature row decides its parent and height offset, the
// behaviour row whether it moves at all and whether it patrols. Returns null when the factory
// built nothing; otherwise the enemy is already registered when the caller gets it.
BaseArmature* GameLayer::addEnemy(BaseArmatureType type, GameObjectAIType ai, int hp, float attackRange, float interval,
                                  const Vec2&, Vec2 start, Vec2 end, const Vec2& speed, DirectionType direction) {
    BaseArmature* enemy = factory()->createArmatureObject(type, ai);
    if (!enemy) return nullptr;
    const ArmatureKind* kind = KindTable::armature(type);
    engine::Node* parent = kind && kind->has(Kind_AboveMap) ? static_cast<engine::Node*>(gameMap) : gameMap->mapLayer;
    if (parent) parent->addChild(enemy, 30);

    enemy->baseSpeed = KindTable::behaviourHas(ai, Kind_StandsStill) ? Vec2() : speed;
    enemy->speed = enemy->baseSpeed;
    enemy->maxHp = hp;
    enemy->attackRange = attackRange;
    enemy->attackInterval = interval;

    const float w = enemy->getBodyRect("Body_Box").size.width;
    if (start.x >= end.x) {
        enemy->startPos = Vec2(end.x + w / 2, end.y);
        enemy->endPos = start;
    } else {
        // The stretch is shortened by half a body at each end so that the enemy's sides, not its
        // middle, reach the marks: 100 to 300 with a body 40 wide becomes 120 to 280. The
        // parameters themselves change, so the random placing below uses the shortened stretch
        // too.
        start.x += w / 2;
        end.x -= w / 2;
        enemy->startPos = start;
        enemy->endPos = end;
    }

    enemy->canPatrol = KindTable::behaviourHas(ai, Kind_Patrols);
    enemy->isMoveLeft = enemy->isMoveRight = enemy->isMoveUp = enemy->isMoveDown = false;
    const Vec2 v = enemy->speed;
    // Patrols run along one axis. A purely horizontal speed starts left or right according to
    // direction, a purely vertical one starts upwards, and a speed with both parts or none sets no
    // flag.
    if (enemy->canPatrol) {
        if (v.y == 0 && v.x != 0) {
            (direction == Direction_Left ? enemy->isMoveLeft : enemy->isMoveRight) = true;
        } else if (v.y != 0 && v.x == 0) {
            enemy->isMoveUp = true;
            // With one x for both ends the placing below takes its vertical branch and varies only
            // y. endPos was stored earlier and keeps its own x.
            end.x = start.x;  // a vertical patrol
        }
    }
    enemy->hp = enemy->maxHp;
    enemy->ATTACK = 1;

    // An enemy without a patrol stands at its start mark. A patroller is put at a random point of
    // its line, so those sharing a stretch do not all begin at one spot: between 120 and 280 a
    // draw of 0.25 gives x = 160.
    if (!enemy->canPatrol) {
        enemy->setPosition(start);
    } else if (start.x == end.x) {
        if (start.y != end.y)
            enemy->setPosition(start.x, start.y + (end.y - start.y) * engine::engineRandom().random01());
    } else if (start.y == end.y) {
        enemy->setPosition(start.x + (end.x - start.x) * engine::engineRandom().random01(), start.y);
    } else {
        engine::log("error enemy pos");
    }
    enemy->faceTo(direction);
    enemy->setMyDirection(direction);
    enemy->setGameContent(this);
    // Added last, because the setPosition calls above would overwrite it.
    if (kind && kind->spawnYOffset != 0) enemy->setPositionY(enemy->getPositionY() + kind->spawnYOffset);
    enemies.push_back(enemy);
    return enemy;
}

// Puts the two ends in order and raises a flag for each axis on which they differ, pointing from
// start to end. startPos becomes the left end of a horizontal run and the lower end of a vertical
// one, while the platform itself begins at the start it was given.
PlatformBase* GameLayer::addPlatform(PlatformType type, PlatformAIType ai, const Vec2& start, const Vec2& end,
                                     const Vec2& speed, const Rect& rect) {
    PlatformBase* p = factory()->createPlatformObject(type, ai);
    if (!p) return nullptr;
    p->setMapRect(rect);
    p->setSpeed(speed);
    // Ends that coincide on both axes leave the travel empty at the start, not at the map's origin.
    p->setStartPos(start);
    p->setEndPos(end);
    if (start.x > end.x) {
        p->setStartPos(end);
        p->setEndPos(start);
        p->isMoveLeft = true;
    } else if (start.x < end.x) {
        p->setStartPos(start);
        p->setEndPos(end);
        p->isMoveRight = true;
    }
    // Runs after the x test, so its order stands when both axes differ: from (300, 100) to (100,
    // 200) the x test swaps the ends, this one puts them back, and both isMoveLeft and isMoveUp
    // are set.
    if (start.y > end.y) {
        p->setStartPos(end);
        p->setEndPos(start);
        p->isMoveDown = true;
    } else if (start.y < end.y) {
        p->setStartPos(start);
        p->setEndPos(end);
        p->isMoveUp = true;
    }
    p->setPosition(start);
    p->setGameContent(this);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(p, 20);
    platforms.push_back(p);
    return p;
}

PlatformBase* GameLayer::addControlPlatform(PlatformType type, PlatformAIType ai, const Vec2& start, const Vec2& end,
                                            const Vec2& speed, const Vec2& switchPosition, const Rect& rect) {
    PlatformBase* p = addPlatform(type, ai, start, end, speed, rect);
    if (!p) return nullptr;
    if (KindTable::platformHas(p->getMyPlatformAIType(), Kind_HasSwitch)) {
        if (engine::Sprite* sw = engine::Sprite::createWithSpriteFrameName("button_no.png")) {
            engine::Size s = sw->getContentSize();
            sw->setPosition(switchPosition.x + s.width * 0.5f, switchPosition.y + s.height * 0.5f);
            p->setSwitchSprite(sw);
            // The switch is a child of the map layer, not of the platform, so it stays in place
            // while the platform travels.
            if (gameMap->mapLayer) gameMap->mapLayer->addChild(sw, 20);
        }
    }
    return p;
}

// Water is kept apart from the other traps, both in its list and in its parent, so code that walks
// pitfalls does not meet it. passPitfall and recordPoint hold the latest trap of their type; a
// second one replaces the first.
Pitfall* GameLayer::addCommonPitfall(PitfallType type, const Vec2& position, const Rect& rect) {
    Pitfall* trap = factory()->createPitfallObject(type);
    if (!trap) return nullptr;
    if (type == Pass) passPitfall = trap;
    trap->mapRect = rect;
    trap->setPosition(position);
    trap->setGameContent(this);
    if (type == Water) {
        waters.push_back(trap);
        gameMap->addChild(trap, 51);
    } else {
        pitfalls.push_back(trap);
        if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
        if (type == Record_Point) recordPoint = trap;
    }
    return trap;
}

// A chest the player already has is not built again: it is counted and its name handed on, and
// updateBaoXiang runs after both. A chest still to be found carries its name, the same key that
// isGetGoldChest was asked for.
void GameLayer::addGoldChestPitfall(PitfallType type, const std::string& name, const Vec2& position, const Rect& rect) {
    if (UserData::getInstance()->isGetGoldChest(name)) {
        ++goldChestCount;
        setGoldChestName(name);
        updateBaoXiang();
        return;
    }
    if (Pitfall* chest = addCommonPitfall(type, position, rect)) chest->name = name;
}

void GameLayer::addHiddenPitfall(PitfallType type, const Vec2& position, const Rect& rect, const Vec2& leftTop,
                                 const Vec2& rightBottom) {
    Pitfall* trap = factory()->createPitfallObject(type);
    if (!trap) return;
    trap->coverA = leftTop;
    trap->coverB = rightBottom;
    trap->zone = rect;
    trap->mapRect = rect;
    trap->setPosition(position);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    trap->setVisible(false);
    (type == HiddenArea ? hiddenAreas : pitfalls).push_back(trap);
}

void GameLayer::addFirePitfall(PitfallType type, const Vec2& position, DirectionType direction, float idleTime,
                               float attackTime, const Rect& rect) {
    // The cast gives null both for a type that built nothing and for one whose class is not
    // FirePitfall, so either way no trap is added.
    auto* trap = dynamic_cast<FirePitfall*>(factory()->createPitfallObject(type));
    if (!trap) return;
    trap->direction = direction;
    trap->mapRect = rect;
    trap->setPosition(position);
    trap->setTimes(idleTime, attackTime);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    // resetRot takes no argument, so the direction has to be stored in the trap before it runs.
    trap->resetRot();
    pitfalls.push_back(trap);
}

void GameLayer::addFireControlPitfall(PitfallType type, const Vec2& position, DirectionType direction,
                                      float attackPoint, float attackTime, float loopTime, const Rect& rect) {
    auto* trap = dynamic_cast<FireControlPitfall*>(factory()->createPitfallObject(type));
    if (!trap) return;
    trap->direction = direction;
    trap->mapRect = rect;
    trap->setPosition(position);
    trap->setTimes(attackPoint, attackTime, loopTime);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    trap->resetRot();
    pitfalls.push_back(trap);
}

void GameLayer::addLaserPitfall(PitfallType type, const Vec2& position, const Vec2& endPoint, const Vec2& anotherPoint,
                                float waitTime) {
    auto* trap = dynamic_cast<LaserPitfall*>(factory()->createPitfallObject(type));
    if (!trap) return;
    trap->setPosition(position);
    trap->setWaitTime(waitTime);
    trap->setStartPos(position);
    trap->setEndPos(endPoint);
    trap->setAnotherPos(anotherPoint);
    // A beam has to sweep along its row or its column; one whose end point lies on neither has
    // no way to go and is left out.
    if (!trap->initSweep(position, endPoint)) {
        // Leaving before addChild and the list means a rejected beam is neither hung into the map
        // nor found in pitfalls.
        engine::log("Laser at (%g, %g): \"EP\" (%g, %g) is on neither its row nor its column; skipped", position.x,
                    position.y, endPoint.x, endPoint.y);
        return;
    }
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    trap->resetRot();
    pitfalls.push_back(trap);
}

void GameLayer::addTwokeyPitfall(PitfallType type, const Vec2& position, const Rect& rect) {
    auto* trap = dynamic_cast<TwoKeyPitfall*>(factory()->createPitfallObject(type));
    if (!trap) return;
    trap->mapRect = rect;
    trap->keyRect = rect;
    trap->setPosition(position);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    trap->initDatas();
    // The same trap goes into both lists, so whoever takes one out of the level has to remove it
    // from both.
    pitfalls.push_back(trap);
    twoKeyPitfalls.push_back(trap);
}

void GameLayer::addIndicator(PitfallType type, const Vec2& position, int variant, DirectionType direction) {
    auto* trap = dynamic_cast<CommonPitfall*>(factory()->createPitfallObject(type));
    if (!trap) return;
    trap->direction = direction;
    trap->variant = variant;
    trap->setPosition(position);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(trap, 10);
    trap->setGameContent(this);
    pitfalls.push_back(trap);
}

// Takes position as the lower-left corner. Only the size of the box is used, so it can be measured
// before the move: a 32 by 32 pickup at (100, 200) is set to (116, 216).
Propers* GameLayer::addPropers(PropersType type, const Vec2& position) {
    Propers* p = factory()->createPropersObject(type);
    if (!p) return nullptr;
    p->setGameContent(this);
    Rect box = p->getBoundingBox();
    p->setPosition(position.x + box.size.width * 0.5f, position.y + box.size.height * 0.5f);
    if (gameMap->mapLayer) gameMap->mapLayer->addChild(p, 11);
    propers.push_back(p);
    return p;
}

// Rolls a number from 0 to 99 and adds up the row's chances until the sum passes it, so a row
// yields one pickup at most. With Gold at 0.5, R_Gem at 0.25 and the rest at 0, a roll of 30 gives
// Gold, 60 gives R_Gem and 80 gives nothing. Without the table nothing drops.
void GameLayer::dropCoins(const std::string& name, const Vec2& position) {
    engine::log("%s,", name.c_str());
    Table* drops = TableManager::Instance()->FindTable("drops");
    if (!drops) return;
    static const char* const columns[] = {"Gold", "R_Gem",  "B_Gem", "Diamond", "Y_Gem",
                                          "Hp",   "Energy", "Chest", "FullHp"};
    const int r = engine::gameRandom().rand31() % 100;
    int sum = 0;
    for (const char* column : columns) {
        // Chances become whole percents with the fraction cut off: 0.125 counts as 12.
        sum += static_cast<int>(drops->GetDataAsFloat(name, column) * 100);
        if (r < sum) {
            PropersType type = StringToEnumUtil::getInstance()->getPropersType(column);
            if (Propers* p = addPropers(type, position))
                p->runAction(engine::Sequence::create(engine::ScaleTo::create(0.25f, 1.2f),
                                                      engine::ScaleTo::create(0.25f, 1.0f)));
            return;
        }
    }
}

// Speed and scene are set before setRot, which takes no argument and so has to find what it needs
// in the shot. The shot starts fully transparent.
void GameLayer::addProjectile(BaseArmatureType shooterType, ProjectileType type, const Vec2& position,
                              const Vec2& velocity, bool isThrough) {
    ProjectileBase* shot = factory()->createProjectileObject(type);
    if (!shot) return;
    shot->isThrough = isThrough;
    shot->shooterType = shooterType;
    shot->setOpacity(0);
    shot->setPosition(position);
    shot->setSpeed(velocity);
    shot->setGameContent(this);
    shot->setRot();
    gameMap->addChild(shot, 100);
    projectiles.push_back(shot);
}
