/*
 * Drives the hero: turns movement flags and jump presses into a velocity and a next position, and
 * handles swings, hurt, the trap shield, chest spilling, pickups, water and hidden areas.
 * updatePos stops at nextPosition and leaves the move to the collision pass; landOnGround then
 * resets the jump flags that the next updatePos reads. The skeleton's listeners feed back into the
 * same state: the attack event marks the frame on which swingHits runs, and the end of the
 * animation frees the state. A chest opened in swingHits holds updatePos in its spilling branch
 * through isShakingLock until endShake.
 */
#include "game/actors/Hero.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/action/Animate.h"
#include "engine/action/Blink.h"
#include "engine/action/CallFunc.h"
#include "engine/action/JumpTo.h"
#include "engine/action/Repeat.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/TintBy.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/scene/Label.h"
#include "engine/scene/Sprite.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "game/actors/HeroTuning.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/actors/projectiles/ProjectileLineSpine.h"
#include "game/core/KindTable.h"
#include "game/core/LevelServices.h"
#include "game/core/Pitfall.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/world/GameMap.h"

using engine::Rect;
using engine::Vec2;

// ---- movement tuning (level design relies on these: HeroTuning.h, shared with the level baker) ---
namespace {
using HeroTuning::kAirJumpSpeed;
using HeroTuning::kBaseMaxHp;
using HeroTuning::kGravity;
using HeroTuning::kJumpSpeed;
using HeroTuning::kMaxFallSpeed;
using HeroTuning::kReleasedRiseCap;
using HeroTuning::kRunSpeed;
using HeroTuning::kWaterDrag;

// ---- the rest of the hero's numbers ------------------------------------------------------------
constexpr float kMixSeconds = 0.2f;
constexpr float kFallToIdleMix = 0.05f;
constexpr float kHurtTintSeconds = 0.1f;
constexpr int kHurtTintPulses = 4;
// Matches the red flash, whose 4 pulses of 0.1 s out and 0.1 s back also take 0.8 s; keep the two
// equal so that the blinking ends together with the invincibility.
constexpr float kHurtBlinkSeconds = 0.8f;
constexpr int kHurtBlinks = 4;
constexpr float kShieldSeconds = 30;
constexpr float kShieldFrameDelay = 0.1f;
constexpr float kShieldPulseSeconds = 0.5f;
constexpr float kShieldPulseScale = 1.2f;
constexpr float kShieldFontSize = 26;
constexpr int kChestCoins = 100;
constexpr float kShakeTimeScale = 2.5f;
constexpr float kShakeBudget = 100;  // seconds of shaking, divided by the time scale
constexpr float kCoinSpread = 70;    // coins land up to this far either side
constexpr float kCoinMinJump = 100;
constexpr float kCoinJumpRange = 180;
constexpr float kCoinJumpSpeed = 300;  // jump height / this = flight time
constexpr float kCoinGrowSeconds = 0.1f;
constexpr float kCoinStartScale = 0.1f;
constexpr float kHiddenCutScale = 2.5f;  // the hole around the hero, in body heights
constexpr uint8_t kHiddenShownOpacity = 100;
constexpr uint8_t kInWaterOpacity = 200;
const char* const kJumpSound = "zhujiao_jump.wav";
const char* const kShakeSound = "shake.wav";
const char* const kShieldFont = "fonts/pro-b.ttf";

struct MixPair {
    const char* from;
    const char* to;
    float seconds;
};
const MixPair kHeroMixes[] = {
    {"walk", "idle", kMixSeconds}, {"idle", "walk", kMixSeconds},    {"jump", "fall", kMixSeconds},
    {"fall", "jump", kMixSeconds}, {"fall", "idle", kFallToIdleMix}, {"walk", "jump", kMixSeconds},
};

const char* hurtSoundFor(BaseArmatureType type) {
    const ArmatureKind* kind = KindTable::armature(type);
    return kind ? kind->hurtSound : nullptr;
}

// For rects that do not overlap the size comes out negative: spans 0 to 10 and 20 to 30 give a
// width of 10 - 20 = -10, and centreOf then yields 15, in the gap between them.
Rect intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.getMinX(), b.getMinX()), y0 = std::max(a.getMinY(), b.getMinY());
    const float x1 = std::min(a.getMaxX(), b.getMaxX()), y1 = std::min(a.getMaxY(), b.getMaxY());
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

Vec2 centreOf(const Rect& r) { return Vec2(r.getMidX(), r.getMidY()); }

bool validWeapon(int i) { return i >= 0 && i < static_cast<int>(skinsNames.size()); }

}  // namespace

const std::array<const char*, 8> skinsNames = {"skin01", "skin02", "skin03", "skin04",
                                               "skin05", "skin06", "skin07", "skin08"};
// Indexed by weaponIndex like skinsNames. validWeapon checks only the length of skinsNames, so
// both arrays must keep the same number of entries.
const std::array<float, 8> timeScales = {2.2f, 2.1f, 1.9f, 1.8f, 1.6f, 1.5f, 1.3f, 1.0f};

Hero* Hero::create(BaseArmatureType type) { return engine::createAutoreleased<Hero>(type); }

bool Hero::initHero(BaseArmatureType type) {
    if (!engine::Node::init()) return false;
    loadDatas(type);
    if (skeleton) {
        skeleton->setSkin("weapon");
        for (const MixPair& m : kHeroMixes) skeleton->setMix(m.from, m.to, m.seconds);
        installListeners();
    }
    idle();
    baseSpeed = Vec2(kRunSpeed, 0);
    hp = maxHp = kBaseMaxHp;
    return true;
}

void Hero::installListeners() {
    skeleton->setEventListener([this](engine::skel::TrackEntry*, engine::skel::Event* e) {
        if (!e || !e->data) return;
        const std::string& name = e->data->name;
        if (name == "event_attack") {
            setCurrentFrameType(Frame_Attack);
        } else if (name == "event_speed") {
            skeleton->setTimeScale(1.0f);  // the swing starts fast and finishes at normal speed
        } else if (name == "event_sound") {
            const std::string& file = e->stringValue.empty() ? e->data->stringValue : e->stringValue;
            if (gameContent && !file.empty()) gameContent->playSound(getMyBaseArmatureType(), file);
        }
    });
    skeleton->setCompleteListener([this](engine::skel::TrackEntry* entry) {
        if (!entry || !entry->getAnimation()) return;
        const std::string& name = entry->getAnimation()->getName();
        // A name that merely contains "attack" also ends the swing. While State_Attack lasts, jump
        // does not re-arm and updatePos does not turn the hero.
        if (name.find("attack") != std::string::npos || name == "idle2") setActionState(State_None);
    });
}

// Expects hp at its base value: the weapon's HP is added to the current hp and the sum becomes the
// maximum, so a base of 3 with a bonus of 2 gives 5 of 5. An invalid index leaves skin, attack and
// health as they were.
void Hero::changeWeapon() {
    weaponIndex = UserData::getInstance()->getEquipedWeaponIndex();
    if (!validWeapon(weaponIndex)) {
        engine::log("Hero: equipped weapon %d is not one of the eight; keeping the bare skin", weaponIndex);
        return;
    }
    if (skeleton) skeleton->setSkin(skinsNames[weaponIndex]);
    if (Table* weapons = TableManager::Instance()->FindTable("weapons")) {
        // Table rows count from 1, so weapon 0 reads row "1".
        const std::string row = std::to_string(weaponIndex + 1);
        ATTACK = weapons->GetDataAsInt(row, "ATK");
        hp = hp + weapons->GetDataAsInt(row, "HP");
        maxHp = hp;
    } else {
        engine::log("Hero: table \"weapons\" is not loaded; the weapon adds nothing");
    }
}

// ---- controls ----------------------------------------------------------------------------------

void Hero::jump() {
    // Records the press only; updatePos gives the speed on its next run, once it sees isJumpHeld
    // with isFirstJumpUsed at 0.
    isJumpHeld = true;
    // Re-arms the jump for updatePos; an attack or a used air jump leaves it disarmed.
    if (isSecondJumpUsed == 0 && getActionState() != State_Attack) isFirstJumpUsed = 0;
    // With no jump left in the air, the buffer keeps the press for the landing.
    if (jumpBufferWindow > 0 && !isOnGround && !isOnPlatform && isSecondJumpUsed != 0) {
        bufferAge_ = 0;
        bufferReleased_ = false;
    }
}

// updateStates must run first: it clears isJumpHeld and marks the ground jump used, which would
// wipe out the buffered press if that were restored before it.
void Hero::landOnGround() {
    updateStates();
    if (bufferAge_ >= 0) {
        // The buffered press becomes a fresh one; let go already, it is a short hop.
        bufferAge_ = -1;
        isJumpHeld = true;
        isFirstJumpUsed = 0;
        // Makes the coming jump drop isJumpHeld right after takeoff, so that the next frame caps
        // the rise.
        cutAfterTakeoff_ = bufferReleased_;
    }
}

void Hero::attack() {
    if (!changeState(State_Attack) || !skeleton) return;
    skeleton->setAnimation(0, "attack", false);
    // The swing runs at this pace until event_speed sets it back to 1: 2.2 times for weapon 0, 1.0
    // for weapon 7.
    if (validWeapon(weaponIndex)) skeleton->setTimeScale(timeScales[weaponIndex]);
}

void Hero::jumpAni() {
    if (changeState(State_Jump) && skeleton) skeleton->setAnimation(0, "jump", false);
}

void Hero::fallAni() {
    if (changeState(State_Fall) && skeleton) skeleton->setAnimation(0, "fall", true);
}

void Hero::goDirectionAni() {
    const ActionState s = getActionState();
    if (s == State_Idle || s == State_Move || isOnGround || isOnPlatform) move();
}

TileBody Hero::getTileBody() {
    TileBody b = BaseArmature::getTileBody();
    b.isHero = true;
    b.isJumpHeld = isJumpHeld;
    return b;
}

// The first jump is marked used on landing, so a key held through the landing does nothing; a new
// press in jump, or a buffered one in landOnGround, arms it again.
void Hero::updateStates() {
    isSecondJumpUsed = 0;
    isFirstJumpUsed = 1;
    isOnGround = true;
    isJumpHeld = false;
}

// ---- being hurt ----------------------------------------------------------------------------------

void Hero::dealHurt(int damage) {
    if (isInvincible) return;
    BaseArmature::dealHurt(damage);
}

void Hero::dealWuDi() {
    // Invincibility is tied to a running hurt flash because the end of that flash, in hurtAni, is
    // what clears it.
    if (isHurting) isInvincible = true;
}

void Hero::hurtAni() {
    isNeverHurt = false;
    // Without a skeleton nothing would run the actions that clear isHurting, so the flag must not
    // be set.
    if (isHurting || !skeleton) return;
    if (const char* sound = hurtSoundFor(getMyBaseArmatureType())) playEffect(sound);
    isHurting = true;
    auto* red = engine::TintBy::create(kHurtTintSeconds, 0, -255, -255);
    auto* flash = engine::Repeat::create(engine::Sequence::create(red, red->reverse()), kHurtTintPulses);
    skeleton->runAction(engine::Sequence::create(flash, engine::CallFunc::create([this] {
                                                     isHurting = false;
                                                     isInvincible = false;
                                                 })));
    skeleton->runAction(engine::Blink::create(kHurtBlinkSeconds, kHurtBlinks));
    if (gameContent) gameContent->showHeroHurtWarning();
}

// ---- trap shield ---------------------------------------------------------------------------------

void Hero::removeShield() {
    // protectSprite doubles as the sign that a shield is on: updatePos counts down while it is
    // set, so the pointers are nulled once the nodes are gone. The icon hangs outside the hero and
    // needs its own removal.
    if (!protectSprite) return;
    isPitfallProtect = false;
    protectSprite->removeFromParentAndCleanup(true);
    if (protectIcon) protectIcon->removeFromParentAndCleanup(true);  // the label goes with it
    protectSprite = nullptr;
    protectIcon = nullptr;
    protectLabel = nullptr;
}

void Hero::pitfallWudi() {
    removeShield();  // a second shield restarts the countdown with one set of pictures
    isPitfallProtect = true;
    const float bodyH = getBodyRect(kBodyBox).size.height;

    protectSprite = engine::Sprite::createWithSpriteFrameName("protect1.png");
    if (!protectSprite) protectSprite = engine::Sprite::create();
    protectSprite->setPosition(0, bodyH / 2);
    addChild(protectSprite, getLocalZOrder() + 1);
    if (gameContent)
        protectSprite->runAction(gameContent->getAnimation(4, "protect%d.png", kShieldFrameDelay, 1, true, false));
    protectTime = kShieldSeconds;

    protectIcon = engine::Sprite::createWithSpriteFrameName("hudun.PNG");
    if (!protectIcon) protectIcon = engine::Sprite::create();
    protectIcon->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kShieldPulseSeconds, kShieldPulseScale),
                                 engine::ScaleTo::create(kShieldPulseSeconds, 1.0f))));
    GameMap* gameMap = gameContent ? gameContent->getGameMap() : nullptr;
    engine::Node* map = gameMap && gameMap->tiledMap ? static_cast<engine::Node*>(gameMap->tiledMap) : getParent();
    if (map) map->addChild(protectIcon, getLocalZOrder() + 1);

    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(protectTime));
    protectLabel = engine::Label::createWithTTF(text, kShieldFont, kShieldFontSize);
    if (protectLabel) {
        protectLabel->setAnchorPoint(Vec2(0.5f, 0.5f));
        protectLabel->setTextColor(engine::Color4B(0, 255, 0, 255));
        const engine::Size icon = protectIcon->getContentSize();
        protectLabel->setPosition(icon.width / 2, icon.height / 2 - 5);
        protectIcon->addChild(protectLabel, 1);
    }
}

void Hero::dealOver() { removeShield(); }

// ---- gold chest ---------------------------------------------------------------------------------

void Hero::startShakeGolds() {
    // The lock alone freezes the hero; coins come only once isShaking is set as well.
    isShakingLock = true;
    isMoveLeft = isMoveRight = false;
    shakeTime = 0;
    if (gameContent) {
        gameContent->addGoldChestCount();
        gameContent->updateBaoXiang();
    }
    if (skeleton) skeleton->setSkin("skin09");
    // isShakeStarted pairs openAcc with closeAcc: a repeated start does not open again, and
    // endShake closes once.
    if (!isShakeStarted) {
        isShakeStarted = true;
        if (gameContent) gameContent->openAcc();
    }
    velocity = Vec2(0, 0);
}

void Hero::playShake2() {
    if (getActionState() != State_Shake && skeleton) {
        skeleton->setAnimation(0, "idle2", true);
        skeleton->setTimeScale(kShakeTimeScale);
    }
    setActionState(State_Shake);
}

void Hero::coinsExport() {
    playEffect(kShakeSound);
    const Rect spoutBox = getBodyRect(kMoneySlot);
    const Vec2 spout(spoutBox.getMidX(), spoutBox.getMaxY());

    // On the level's map node beside the hero (not in the tile layer under it), so it shows in front.
    engine::Node* layer = gameContent ? static_cast<engine::Node*>(gameContent->getGameMap()) : nullptr;
    if (!layer) layer = getParent();
    engine::Sprite* coin = engine::Sprite::createWithSpriteFrameName("turntable000.png");
    if (!coin) coin = engine::Sprite::create();
    coin->setPosition(spout);
    coin->setScale(kCoinStartScale);
    if (layer) layer->addChild(coin, getLocalZOrder() + 1000);
    coin->runAction(engine::ScaleTo::create(kCoinGrowSeconds, 1.0f));

    const float r = engine::engineRandom().random01();
    // With r = 0.75 the coin lands (2 * 0.75 - 1) * 70 = 35 points to the right of the hero; r
    // below 0.5 sends it left.
    const Vec2 target(getPositionX() + (2 * r - 1) * kCoinSpread, getPositionY());
    // Between 100 and 280 points, so at 300 points per second the flight takes about 0.33 to 0.93
    // s.
    const float height = engine::engineRandom().random01() * kCoinJumpRange + kCoinMinJump;
    LevelServices* level = gameContent;
    coin->runAction(engine::Sequence::create(
        engine::JumpTo::create(height / kCoinJumpSpeed, target, height, 1), engine::CallFunc::create([coin, level] {
            // The sprite is only the flight: on landing a gold item replaces it. Its place is read
            // before the removal, which may free the sprite, and moved left by half a width.
            const Vec2 at(coin->getPositionX() - coin->getContentSize().width / 2, coin->getPositionY());
            coin->removeFromParentAndCleanup(true);
            if (!level) return;
            if (Propers* p = level->addPropers(Gold, at)) p->isFromChest = true;
        })));

    // The count rises before the test, so the 100th coin ends the spill.
    if (++coinsExported > kChestCoins - 1) endShake();
}

// Reached after the last coin or when the time runs out. coinsExported returns to 0 so that the
// next chest spills its full 100.
void Hero::endShake() {
    isShaking = false;
    isShakingLock = false;
    if (isShakeStarted) {
        isShakeStarted = false;
        if (gameContent) gameContent->closeAcc();
    }
    if (skeleton && validWeapon(weaponIndex)) skeleton->setSkin(skinsNames[weaponIndex]);
    idle();
    coinsExported = 0;
    if (skeleton) skeleton->setTimeScale(1.0f);
    engine::log("shake over");
}

// ---- per frame ----------------------------------------------------------------------------------

void Hero::swingHits() {
    // Cleared before anything else, so one attack event hits once and does not repeat on the next
    // frame.
    setCurrentFrameType(Frame_None);
    if (!gameContent) return;
    LevelServices& level = *gameContent;
    const Rect weapon = getBodyRect(kWeaponSlot);

    auto& enemies = level.getEnemies();
    for (size_t i = 0; i < enemies.size(); ++i) {
        BaseArmature* e = enemies[i].get();
        if (!level.isInSameScreen(this, e) || !e->isVisible() || !e->canBeHitBySwing()) continue;
        const Rect body = e->getBodyRect(kBodyBox);
        if (!weapon.intersectsRect(body)) continue;
        level.showHeroAttackEffect(centreOf(intersection(weapon, body)));
        if (e->isArmouredNow()) continue;
        e->dealHurt(ATTACK);
        // A kill is judged from hp plus the hurt just dealt. The cases exclude each other: a boss
        // counts CJ12, a kind with its own counter counts that one, and the rest count both CJ15
        // and CJ16.
        if (e->hp + e->damages > 0) continue;
        const ArmatureKind* kind = KindTable::armature(e->getMyBaseArmatureType());
        if (e->isBossKind()) {
            level.addAchievementDataCount("CJ12", 1);
        } else if (kind && kind->killCounter) {
            level.addAchievementDataCount(kind->killCounter, 1);
        } else {
            level.addAchievementDataCount("CJ15", 1);
            level.addAchievementDataCount("CJ16", 1);
        }
    }

    // Some shots (the sneak attacker's boomerang) can be knocked out of the air.
    auto& projectiles = level.getProjectiles();
    for (size_t i = 0; i < projectiles.size(); ++i) {
        ProjectileBase* shot = projectiles[i].get();
        if (!KindTable::projectileHas(shot->myProjectileType, Kind_SwingHits) || !level.isInSameScreen(this, shot))
            continue;
        if (!weapon.intersectsRect(shot->getBoundingBox())) continue;
        shot->isDead = true;
        // The spark sits where the blade meets the star's own body, not its tiny host sprite.
        auto* star = dynamic_cast<ProjectileLineSpine*>(shot);
        const Rect body = star ? star->getBodyRect(kBodyBox) : shot->getBoundingBox();
        level.showHeroAttackEffect(centreOf(intersection(weapon, body)));
    }

    auto& pitfalls = level.getPitfalls();
    for (size_t i = 0; i < pitfalls.size(); ++i) {
        Pitfall* trap = pitfalls[i].get();
        const PitfallType type = trap->getMyPitfallType();
        const bool boxKind = KindTable::trapHas(type, Kind_SwingBreaks);
        if (!boxKind && !KindTable::trapHas(type, Kind_SwingOpens)) continue;
        if (!level.isInSameScreen(this, trap)) continue;
        const Rect box = trap->getBoundingBox();
        if (!weapon.intersectsRect(box)) continue;
        if (boxKind) {
            trap->isClear = true;
            level.showHeroAttackEffect(centreOf(intersection(weapon, box)));
            // One box or chest per swing. A chest struck from the air does not reach a break, so
            // the search goes on to later traps.
            break;
        }
        if (isOnGround) {  // a chest opens only under a hero standing on the ground
            level.showHeroAttackEffect(centreOf(intersection(weapon, box)));
            trap->isClear = true;
            startShakeGolds();
            break;
        }
    }
}

void Hero::updatePos(float dt) {
    if (getActionState() == State_Dead) return;
    canBeHurtByPitfall = true;
    refreshCurrentBodyRect();

    // 2. Shield countdown.
    if (protectSprite) {
        protectTime -= dt;
        if (protectIcon) protectIcon->setPosition(getPositionX(), getTopY() + protectIcon->getContentSize().height / 2);
        if (protectLabel) {
            char text[16];
            // The cast drops the fraction: 29.98 shows as 29, and the last second shows 0.
            std::snprintf(text, sizeof text, "%d", static_cast<int>(protectTime));
            protectLabel->setString(text);
        }
        if (protectTime <= 0) removeShield();
    }

    // 3. The swing lands on the frame its animation says so.
    if (getActionState() == State_Attack && getCurrentFrameType() == Frame_Attack) swingHits();

    // 4. Spilling a chest: no movement while the lock holds.
    if (isShakingLock) {
        lastPosition = getPosition();
        if (isShaking) {
            shakeTime += dt;
            coinTimer += dt;
            // playShake2's time scale of 2.5 gives a limit of 100 / 2.5 = 40 s; a missing skeleton
            // or a zero scale counts as 1, which avoids a division by zero.
            const float scale = skeleton && skeleton->getTimeScale() > 0 ? skeleton->getTimeScale() : 1.0f;
            if (shakeTime >= kShakeBudget / scale) {
                endShake();  // out of time before the last coin: end as after it
            } else if (coinTimer > 2 * dt && coinsExported <= kChestCoins - 1) {
                // With a steady dt the timer passes 2 * dt on its third frame, so a coin leaves
                // every third frame: at 60 frames per second 100 coins take about 5 s.
                coinTimer = 0;
                coinsExport();
            }
        }
        return;
    }

    // 5. Jumps.
    const bool standing = isOnGround || isOnPlatform;
    if (standing) {
        airborneTime_ = 0;
        leftGroundByJump_ = false;
    } else {
        airborneTime_ += dt;
        if (isBounced) leftGroundByJump_ = true;
    }
    // Letting go during the wait is remembered, so landOnGround can turn the press into a short
    // hop; a press older than the window is dropped.
    if (bufferAge_ >= 0) {
        bufferAge_ += dt;
        if (!isJumpHeld) bufferReleased_ = true;
        if (bufferAge_ > jumpBufferWindow) bufferAge_ = -1;
    }
    // A late ground jump: with a window of 0.1 s, a press 0.08 s after walking off an edge still
    // gives the full ground jump and leaves the air jump unspent. Leaving by a jump or a bounce
    // rules it out.
    const bool coyote =
        coyoteWindow > 0 && !standing && !leftGroundByJump_ && isSecondJumpUsed == 0 && airborneTime_ <= coyoteWindow;
    if (isJumpHeld) {
        if ((standing || coyote) && isFirstJumpUsed == 0) {
            playEffect(kJumpSound);
            velocity.y = kJumpSpeed;
            // Marks the press as spent: with the key still held on the next frame neither branch
            // fires, so the air jump waits for a new press.
            isFirstJumpUsed = 1;
            // Cleared now so that step 8 of this same frame already picks the jump animation.
            isOnGround = false;
            isBounced = false;
            leftGroundByJump_ = true;
            if (cutAfterTakeoff_) isJumpHeld = false;
        } else if (!isOnGround && isFirstJumpUsed == 0 && isSecondJumpUsed == 0) {
            // In the air, or on a platform with the ground jump spent.
            playEffect(kJumpSound);
            isSecondJumpUsed = 1;
            velocity.y = kAirJumpSpeed;
            isBounced = false;
            leftGroundByJump_ = true;
        }
        cutAfterTakeoff_ = false;
    } else if (!isBounced && velocity.y > kReleasedRiseCap) {
        // Letting go early cuts the rise to this cap, which makes the jump height follow the
        // press; a bounce is exempt and keeps its speed.
        velocity.y = kReleasedRiseCap;
    }

    // 6. Gravity.
    velocity.y += -kGravity * dt;

    // 7. Running: no inertia; an attack on the ground stops the hero, in the air it keeps going
    // without turning.
    const bool attacking = getActionState() == State_Attack;
    // Read again because a jump above may have cleared isOnGround; standing still holds the value
    // from before it.
    const bool grounded = isOnGround || isOnPlatform;
    if (isMoveLeft || isMoveRight) {
        const float dir = isMoveLeft ? -1.0f : 1.0f;
        if (!attacking) {
            velocity.x = dir * baseSpeed.x;
            faceTo(isMoveLeft ? Direction_Left : Direction_Right);
        } else {
            velocity.x = grounded ? 0 : dir * baseSpeed.x;
        }
    } else {
        velocity.x = 0;
    }

    // 8. Animation.
    const bool moving = isMoveLeft || isMoveRight;
    if (moving) goDirectionAni();
    if (!isOnGround && velocity.y > 0) jumpAni();
    else if (!isOnGround && !isOnPlatform && velocity.y < 0) fallAni();
    else if (!moving && grounded) idle();

    // 9. Fall cap and water.
    if (velocity.y < -kMaxFallSpeed) velocity.y = -kMaxFallSpeed;
    // Applied after the cap. The running speed is set anew each frame and so is scaled once, while
    // the vertical speed carries over and is scaled again on each frame in water.
    if (isInWater) velocity *= kWaterDrag;

    // 10. Where the collision pass starts from.
    lastPosition = getPosition();
    nextPosition = getPosition() + velocity * dt;
    // Cleared last, because the steps above read it; it stays false unless it is set again before
    // the next frame.
    isOnPlatform = false;
}

void Hero::dealPropers() {
    if (!gameContent) return;
    const Rect body = getBodyRect(kBodyBox);
    auto& propers = gameContent->getPropers();
    for (size_t i = 0; i < propers.size(); ++i) {
        Propers* p = propers[i].get();
        if (p->isDead || !gameContent->isInSameScreen(this, p)) continue;
        if (p->getBoundingBox().intersectsRect(body)) p->dealCollsion();
    }
}

// Needs both gameContent and clipSprite, which updateClip checks. Zones the body touches are added
// to revealedAreas, then areas whose covers meet theirs. Inside a zone the covers fade and the
// cut-out follows the hero; outside them all, the covers are restored.
void Hero::revealHiddenAreas() {
    LevelServices& level = *gameContent;
    const Rect body = getBodyRect(kBodyBox);
    isInHiddenArea = false;
    auto revealed = [this](Pitfall* a) {
        return std::any_of(revealedAreas.begin(), revealedAreas.end(),
                           [a](const engine::RefPtr<Pitfall>& r) { return r.get() == a; });
    };
    for (auto& area : level.getHiddenAreas()) {
        Pitfall* c = area.get();
        if (!body.intersectsRect(c->zone)) continue;
        isInHiddenArea = true;
        if (!revealed(c)) revealedAreas.push_back(area);
    }

    // Areas whose covers touch a revealed one open with it (one pass).
    const float mapH = mapHeight();
    auto coverRect = [mapH](const Pitfall* c) {
        return Rect(c->coverA.x, mapH - c->coverA.y, c->coverB.x - c->coverA.x, c->coverB.y - c->coverA.y);
    };
    if (!revealedAreas.empty()) {
        // Gathered apart, since adding to revealedAreas inside its own loop could invalidate the
        // iteration. For covers A, B and C in a row, standing in A opens B in this call and C in
        // the next, because the list persists while the hero is in a zone.
        std::vector<engine::RefPtr<Pitfall>> joined;
        for (auto& r : revealedAreas) {
            Pitfall* rc = r.get();
            const Rect rr = coverRect(rc);
            for (auto& other : level.getHiddenAreas()) {
                Pitfall* oc = other.get();
                if (oc == rc || revealed(oc)) continue;
                const bool already = std::any_of(joined.begin(), joined.end(),
                                                 [oc](const engine::RefPtr<Pitfall>& j) { return j.get() == oc; });
                if (!already && coverRect(oc).intersectsRect(rr)) joined.push_back(other);
            }
        }
        revealedAreas.insert(revealedAreas.end(), joined.begin(), joined.end());
    }

    GameMap* map = level.getGameMap();
    auto setCover = [map](Pitfall* c, uint8_t opacity) {
        if (map && map->hiddenLayer)
            map->setMyOpacity(map->hiddenLayer, opacity, static_cast<int>(c->coverA.x), static_cast<int>(c->coverA.y),
                              static_cast<int>(c->coverB.x), static_cast<int>(c->coverB.y));
    };
    if (isInHiddenArea) {
        const float stencilH = clipSprite->getContentSize().height;
        // A body of 80 and a stencil of 200 give 80 / 200 * 2.5 = 1, a hole 200 high, or 2.5
        // bodies. A stencil without height gives scale 0 instead of a division by zero.
        clipSprite->setScale(stencilH > 0 ? body.size.height / stencilH * kHiddenCutScale : 0);
        for (auto& r : revealedAreas) {
            Pitfall* c = r.get();
            if (!c->revealed) {
                c->revealed = true;
                setCover(c, kHiddenShownOpacity);
            }
        }
    } else {
        clipSprite->setScale(0);
        // Covers must be restored before the list is cleared, as the list is the record of which
        // ones were opened.
        for (auto& r : revealedAreas) {
            Pitfall* c = r.get();
            if (c->revealed) {
                c->revealed = false;
                setCover(c, 255);
            }
        }
        revealedAreas.clear();
    }
    clipSprite->setPosition(getCenterPoint());
}

void Hero::wade() {
    const Rect body = getBodyRect(kBodyBox);
    bool inWater = false;
    for (auto& water : gameContent->getWaters()) {
        const bool here = body.intersectsRect(water->getBoundingBox());
        inWater = inWater || here;
        for (engine::Node* child : water->getChildren()) {
            // Only the exact values 255 and 200 are swapped, so a child with another opacity is
            // left alone.
            if (here && child->getOpacity() == 255) child->setOpacity(kInWaterOpacity);
            else if (!here && child->getOpacity() == kInWaterOpacity) child->setOpacity(255);
        }
    }
    // Runs on entering and on leaving, but not in between; the flag stored below is what updatePos
    // uses for the drag.
    if (inWater != isInWater) gameContent->showWaterFlower();
    isInWater = inWater;
}

void Hero::updateClip() {
    // Guards both calls below, which use gameContent unchecked. Without a clipSprite the hidden
    // areas are skipped but wading still works.
    if (!gameContent) return;
    if (clipSprite) revealHiddenAreas();
    wade();
}
