/*
 * Runs a boss that fights from a lift, alternating between standing and travelling. While the lift
 * stands, ai() fires at a hero in reach and addEnemy() compares spawnTimer with a timetable to
 * call in guards. Finished attacks are counted in attackFinished(), and the third sends the lift
 * on. The computer has no vertical movement of its own here: after the platform's step its y is
 * set from the platform's. A move restarts spawnTimer but leaves spawnIndex alone, so the
 * timetable resumes at the row it had reached.
 */
#include "game/actors/bosses/EnemyBossComputer.h"

#include <cstdio>
#include <cstdlib>

#include "engine/base/Log.h"
#include "game/actors/EnemyIdleNearAttack.h"
#include "game/actors/Hero.h"
#include "game/core/LevelServices.h"
#include "game/core/PlatformBase.h"
#include "game/data/DbManager.h"
#include "game/world/GameMap.h"
#include "game/world/MapObjectGroupUtil.h"
#include "game/world/MapUtil.h"

using engine::Vec2;

namespace {
// The lift and the computer on it sit this far into the tile below the floor line.
constexpr float kSink = 5;

// One call of the wave table: the enemy-table row and kind of the pair, and the two tiles whose
// corners bound the floor they patrol.
struct WaveCall {
    // Matched against spawnIndex by runWave(), so several entries may share a row and then come
    // together.
    int row;
    const char* name;
    BaseArmatureType type;
    GameObjectAIType ai;
    // tileA is the left end and tileB the right: the first guard of a pair starts at A facing
    // right, the second at B facing left.
    Vec2 tileA, tileB;
};

// Rows 0-3 fill floor 1, 4-7 floor 2, 8-11 floor 3; row 10 calls twice.
const WaveCall kWaves[] = {
    {0, "Mouse", Mouse, Enemy_Ai_Patrol, {3, 52}, {56, 52}},
    {1, "E_Robot", E_Robot, Enemy_Ai_Patrol_And_Near_Attack, {3, 52}, {56, 52}},
    {2, "Robot_Warrior", Robot_Warrior, Enemy_Ai_Patrol_And_Near_Attack, {3, 52}, {56, 52}},
    {3, "Sneak_Attack", Sneak_Attack, Enemy_Ai_Idle_Near_Attack, {7, 52}, {50, 52}},
    {4, "Bomb_Man", Bomb_Man, Enemy_Ai_Idle_Far_Attack, {5, 35}, {57, 35}},
    {5, "Cirrus", Cirrus, Enemy_Ai_Idle_Near_Attack, {10, 35}, {52, 35}},
    {6, "E_Robot", E_Robot, Enemy_Ai_Patrol_And_Near_Attack, {5, 35}, {57, 35}},
    {7, "Bomber", Bomber, Enemy_Ai_Fly_And_Follow_Far_Attack, {5, 35}, {57, 35}},
    {8, "Ogre", Ogre, Enemy_Ai_Patrol_And_Near_Attack, {5, 17}, {57, 17}},
    {9, "Bomber", Bomber, Enemy_Ai_Fly_And_Follow_Far_Attack, {5, 17}, {57, 17}},
    {10, "Cirrus", Cirrus, Enemy_Ai_Idle_Near_Attack, {10, 17}, {52, 17}},
    {10, "Cirrus", Cirrus, Enemy_Ai_Idle_Near_Attack, {18, 17}, {44, 17}},
    {11, "Bomb_Man", Bomb_Man, Enemy_Ai_Idle_Far_Attack, {5, 17}, {52, 17}},
};
}  // namespace

// The seconds drop back to 1 at rows 4 and 8. A row that follows a later time, such as 1 after 18,
// can only come due once a lift move has restarted spawnTimer.
const int EnemyBossComputer::times[kWaveRows] = {1, 5, 10, 18, 1, 2, 5, 15, 1, 2, 5, 30};
const Vec2 EnemyBossComputer::kFloors[3] = {{26, 52}, {26, 35}, {26, 17}};

EnemyBossComputer* EnemyBossComputer::create(BaseArmatureType type) {
    return engine::createAutoreleased<EnemyBossComputer>(type);
}

bool EnemyBossComputer::initEnemyBossComputer(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    isBoss = true;
    attackCount = 0;
    attackTimer = 0;
    platform = nullptr;
    isPlatformMoving = false;
    platformLevel = 1;
    platformStep = 0;
    spawnTimer = 0;
    spawnIndex = 0;
    initListener();
    idle();
    return true;
}

void EnemyBossComputer::onAttackEnded() { attackFinished(); }

void EnemyBossComputer::onAnimationEnded(const std::string& name) {
    // The end of a skill has to release the attack state here, and it counts toward the lift's
    // next move just as an attack does.
    if (name.find("skill") == std::string::npos) return;
    setActionState(State_None);
    attackFinished();
}

void EnemyBossComputer::attackFinished() {
    ++attackCount;
    if (attackCount > 2) {
        attackCount = 0;
        spawnTimer = 0;
        platformMove();
    }
}

void EnemyBossComputer::updatePos(float dt) {
    if (!canFight()) return standStill();
    refreshCurrentBodyRect();
    Hero* h = hero();
    const bool attacking = getActionState() == State_Attack;
    // The attack box hurts throughout the attack state, not only on the event frame; that frame is
    // used for the missile in ai().
    if (attacking && h && !h->isInvincible && getBodyRect(kAttackBox).intersectsRect(h->getBodyRect(kBodyBox))) {
        h->dealHurt(ATTACK);
        checkKillHero();
    }
    ai(dt);
    // The state is read afresh because ai() may just have started an attack.
    if (getActionState() == State_Attack) {
        velocity = Vec2();
    } else {
        velocity = speed;
        idle();
    }
}

void EnemyBossComputer::ai(float dt) {
    // Asked for again each frame until a lift is found; without one, shooting and waves still run
    // and only the riding part below is skipped.
    if (!platform) platform = getPlatform();
    if (!isPlatformMoving) {
        spawnTimer += dt;
        platformStep = 0;
        if (getActionState() != State_Attack) {
            attackTimer += dt;
            Hero* h = hero();
            // This is the full distance between the two positions, so a difference in height
            // counts as well as one in x.
            if (h && getPosition().distance(h->getPosition()) <= attackRange && attackTimer >= attackInterval) {
                attack();
                attackTimer = 0;
            }
        } else if (getCurrentFrameType() == Frame_Attack) {
            setCurrentFrameType(Frame_None);
            createMissiles();
        }
        addEnemy(dt);
    } else {
        // Held at zero for the whole trip, so the timetable counts from the moment the lift stops.
        spawnTimer = 0;
        // platformLevel already names the destination. Floor 1 is the lowest and is reached only
        // from floor 3, so it means down and the other two mean up.
        platformStep = (platformLevel == 1 ? -kLiftSpeed : kLiftSpeed) * dt;
        if (platform) {
            const float y = platform->getPositionY();
            const bool rising = platformStep > 0;
            if ((rising && y + platformStep >= platformTargetY) || (!rising && y + platformStep <= platformTargetY)) {
                // The last step is cut to land exactly on the floor: at y 598 with target 599, a
                // step of 2 becomes 1.
                platformStep = platformTargetY - y;
                isPlatformMoving = false;
            }
        }
    }
    if (!platform) return;
    platform->landAndMove(0, platformStep);
    // Read after the platform has stepped, so the computer sits on its top edge, sunk by kSink,
    // without trailing a frame behind.
    setPositionY(platform->getPositionY() + platform->getMapRect().size.height - kSink);
}

PlatformBase* EnemyBossComputer::getPlatform() {
    if (!gameContent) return nullptr;
    for (auto& p : gameContent->getPlatforms()) {
        if (p->getMyPlatformType() != Platform_Type_2) continue;
        p->setEnabled(false);
        return p.get();
    }
    // liftLooked only keeps the log line from repeating; the search itself runs on every call.
    if (!liftLooked) engine::log("EnemyBossComputer: the map has no platform of type Platform_Type_2; it has no lift");
    liftLooked = true;
    return nullptr;
}

bool EnemyBossComputer::tilePosition(const Vec2& tile, const char* what, Vec2& out) {
    GameMap* map = gameContent ? gameContent->getGameMap() : nullptr;
    if (!map) return false;
    // Valid tiles run from 0 to size - 1 on both axes. On failure `out` is left untouched, so
    // callers must test the result before using it.
    if (tile.x < 0 || tile.y < 0 || tile.x >= map->mapSize.width || tile.y >= map->mapSize.height) {
        engine::log("EnemyBossComputer: %s at tile (%g, %g) lies outside the map (%g x %g tiles); skipped", what,
                    tile.x, tile.y, map->mapSize.width, map->mapSize.height);
        return false;
    }
    out = MapUtil::tileCoordToPosition(tile, map->mapSize, map->tileSize);
    return true;
}

void EnemyBossComputer::platformMove() {
    isPlatformMoving = true;
    // Cycles 1, 2, 3, 1: from floor 3, 3 % 3 + 1 gives 1.
    platformLevel = platformLevel % 3 + 1;
    Vec2 floor;
    if (tilePosition(kFloors[platformLevel - 1], "the lift's floor", floor)) {
        platformTargetY = floor.y - kSink;
    } else {
        // Nowhere to go: the lift stays and the fight goes on where it is.
        isPlatformMoving = false;
        if (platform) platformTargetY = platform->getPositionY();
    }
}

void EnemyBossComputer::createMissiles() {
    // The missile leaves from the skill box, which is why needsSkillBox() demands that slot.
    const Vec2 from = muzzleOf(kBodySkill);
    shoot(Projectile_Computer_Missile, from, aimedAt(from), false);
}

void EnemyBossComputer::addEnemy(float dt) {
    const float t = static_cast<float>(times[spawnIndex]);
    // Due once the time lies within one frame of the timer: with dt 0.02 and t 5, from 4.98 to
    // 5.02. The previous frame's timer was spawnTimer - dt, so even a long frame cannot jump over
    // a time.
    if (spawnTimer - dt > t || spawnTimer + dt < t) return;
    // Must come before the index moves on, since createEnemy() reads spawnIndex for its log text
    // and its sink.
    runWave(spawnIndex);
    spawnIndex = (spawnIndex + 1) % kWaveRows;
}

void EnemyBossComputer::runWave(int row) {
    for (const WaveCall& w : kWaves)
        if (w.row == row) createEnemy(w.name, w.type, w.ai, w.tileA, w.tileB);
}

void EnemyBossComputer::createEnemy(const char* name, BaseArmatureType type, GameObjectAIType ai, const Vec2& tileA,
                                    const Vec2& tileB) {
    if (!gameContent) return;
    Vec2 a, b;
    char what[64];
    std::snprintf(what, sizeof what, "the wave of row %d (\"%s\")", spawnIndex, name);
    if (!tilePosition(tileA, what, a) || !tilePosition(tileB, what, b)) return;
    DbManager* db = DbManager::getInstance();
    const int hp = std::atoi(db->readFromEnemyCsv(name, "HP").c_str());
    const Vec2 speed = MapObjectGroupUtil::getInstance()->getVectorsByStr(db->readFromEnemyCsv(name, "Speed"));
    const float range = static_cast<float>(std::atof(db->readFromEnemyCsv(name, "AttackRange").c_str()));
    const float interval = static_cast<float>(std::atof(db->readFromEnemyCsv(name, "Interval").c_str()));
    // Rows 4 and up, the guards of floors 2 and 3, stand kSink points lower than the floor 1 rows.
    const float sink = spawnIndex > 3 ? kSink : 0;
    for (int i = 0; i < 2; ++i) {
        // The patrol ends are passed as zeros and filled in below, because they depend on the body
        // width, which can be read only once the enemy exists.
        BaseArmature* e = gameContent->addEnemy(type, ai, hp, range, interval, Vec2(), Vec2(), Vec2(), speed,
                                                i == 0 ? Direction_Right : Direction_Left);
        if (!e) continue;
        const float w = e->getBodyRect(kBodyBox).size.width;
        // Moving each end in by half a width keeps the body between the corners: a corner at x 100
        // and a width of 40 give 120.
        e->startPos = Vec2(a.x + w / 2, a.y - sink);
        e->endPos = Vec2(b.x - w / 2, b.y - sink);
        e->setPosition(i == 0 ? e->startPos : e->endPos);
        if (type == Sneak_Attack || type == Cirrus)
            if (auto* hidden = dynamic_cast<EnemyIdleNearAttack*>(e)) hidden->exist();
    }
}

void EnemyBossComputer::dead() {
    BaseArmature::dead();
    destroy();
}
