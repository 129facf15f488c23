// What the objects of a level may ask of it: the hero, the map and the live lists, the same-screen
// test, the spawners, the counters behind coins and achievements, the level's events, feedback
// effects and sounds, and what the dialogs over it need (its layer, the outcome, the ways on).
// Actors, traps, platforms, projectiles, pickups, the map reader, the HUD and the dialogs see the
// level only through this, so they never include the level scene itself; GameLayer implements it,
// and a test can hand an actor a small fake level instead.
//
// Objects never remove themselves from the lists: they mark themselves and the level's clearing
// pass removes them.
#pragma once
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "game/core/GameTypes.h"

namespace engine {
class Animate;
class Node;
}  // namespace engine

class BaseArmature;
class GameMap;
class Hero;
class HeroContact;
class HudLayer;
class Pitfall;
class PlatformBase;
class ProjectileBase;
class Propers;
class TileCollider;
class TwoKeyPitfall;

class LevelServices {
public:
    template <class T>
    using List = std::vector<engine::RefPtr<T>>;

    virtual ~LevelServices();

    // The level that is running now, or null (an object outliving its level tells nobody).
    static LevelServices* running();
    static void setRunning(LevelServices* level);

    // ---- the cast and the stage -------------------------------------------------------------
    virtual Hero* getMyHero() = 0;
    virtual TileCollider* getHeroBody() = 0;  // the hero as the map's collision passes see it
    virtual HeroContact* getHeroContact() = 0;  // the hero as traps and platforms touch him
    virtual GameMap* getGameMap() = 0;
    virtual engine::Node* getBackground() = 0;  // the backdrop sprite (the screen shake moves it)
    virtual engine::Size getVisibleSize() const = 0;
    virtual List<BaseArmature>& getEnemies() = 0;  // live enemies and bosses
    virtual List<ProjectileBase>& getProjectiles() = 0;
    virtual List<PlatformBase>& getPlatforms() = 0;  // what the hero stands on besides tiles
    virtual List<Pitfall>& getPitfalls() = 0;        // every trap but water and hidden areas
    virtual List<Pitfall>& getWaters() = 0;
    virtual List<Pitfall>& getHiddenAreas() = 0;
    virtual List<TwoKeyPitfall>& getTwoKeyPitfalls() = 0;
    virtual List<Propers>& getPropers() = 0;
    // Whether two objects of the map are less than a screen apart on both axes.
    virtual bool isInSameScreen(engine::Node* a, engine::Node* b) const = 0;

    // ---- spawning (positions in map points) --------------------------------------------------
    virtual void addBornPos(const engine::Vec2& position) = 0;
    virtual BaseArmature* addEnemy(BaseArmatureType type, GameObjectAIType ai, int hp, float attackRange,
                                   float interval, const engine::Vec2& position, engine::Vec2 start, engine::Vec2 end,
                                   const engine::Vec2& speed, DirectionType direction) = 0;
    virtual PlatformBase* addPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start,
                                      const engine::Vec2& end, const engine::Vec2& speed, const engine::Rect& rect) = 0;
    virtual PlatformBase* addControlPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start,
                                             const engine::Vec2& end, const engine::Vec2& speed,
                                             const engine::Vec2& switchPosition, const engine::Rect& rect) = 0;
    virtual Pitfall* addCommonPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect) = 0;
    virtual void addGoldChestPitfall(PitfallType type, const std::string& name, const engine::Vec2& position,
                                     const engine::Rect& rect) = 0;
    virtual void addHiddenPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect,
                                  const engine::Vec2& leftTop, const engine::Vec2& rightBottom) = 0;
    virtual void addFirePitfall(PitfallType type, const engine::Vec2& position, DirectionType direction, float idleTime,
                                float attackTime, const engine::Rect& rect) = 0;
    virtual void addFireControlPitfall(PitfallType type, const engine::Vec2& position, DirectionType direction,
                                       float attackPoint, float attackTime, float loopTime,
                                       const engine::Rect& rect) = 0;
    virtual void addLaserPitfall(PitfallType type, const engine::Vec2& position, const engine::Vec2& endPoint,
                                 const engine::Vec2& anotherPoint, float waitTime) = 0;
    virtual void addTwokeyPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect) = 0;
    virtual void addIndicator(PitfallType type, const engine::Vec2& position, int variant, DirectionType direction) = 0;
    virtual Propers* addPropers(PropersType type, const engine::Vec2& position) = 0;
    virtual void dropCoins(const std::string& name, const engine::Vec2& position) = 0;
    virtual void addProjectile(BaseArmatureType shooterType, ProjectileType type, const engine::Vec2& position,
                               const engine::Vec2& velocity, bool isThrough) = 0;

    // ---- counters and the HUD's displays ------------------------------------------------------
    virtual void addCoins(int n) = 0;
    virtual int getLevelCoins() const = 0;
    virtual void addShakenCoinPicked() = 0;  // a coin the hero shook out of a chest was picked up
    virtual int getGoldChestCount() const = 0;
    virtual void addGoldChestCount() = 0;  // one more gold chest opened in this play
    virtual void setGoldChestName(const std::string& name) = 0;
    virtual void addAchievementDataCount(const std::string& name, int n) = 0;
    virtual void addZhaoHuanNum() = 0;  // a boss summoned one more enemy
    virtual void subZHaoHuanNum() = 0;
    virtual int getSummonedCount() const = 0;
    virtual void updateCoins() = 0;
    virtual void updateBaoXiang() = 0;
    virtual void updateLife() = 0;
    virtual void updateHp() = 0;

    // ---- level events -------------------------------------------------------------------------
    virtual void win() = 0;
    virtual void record() = 0;  // the hero reached the record point
    virtual void destroyAllScreen() = 0;
    virtual void openAcc() = 0;
    virtual void closeAcc() = 0;
    virtual void setResultPending() = 0;  // the hero's death burst has finished
    virtual bool isPaused() const = 0;
    virtual void showPauseDialog() = 0;

    // ---- the dialogs over the level (pause, result, record-point restart) ----------------------
    virtual engine::Node* getLevelLayer() = 0;  // the level's own layer: the dialogs open on top of it
    virtual bool isWon() const = 0;             // the level ended in a win
    virtual int getKilledEnemies() const = 0;
    virtual int getShakenCoinsPicked() const = 0;  // coins shaken out of chests and picked up
    virtual int getStarCount() = 0;
    virtual void resumeGame() = 0;
    virtual void showSelectResetDialog() = 0;
    virtual void showShopLayer() = 0;
    virtual void share() = 0;
    virtual void showAd(const std::string& name) = 0;
    virtual void setDropTexturesOnExit() = 0;  // the level's pictures go when it exits (the way home)
    virtual void removeSpriteFrames() = 0;     // the level's pictures go now (on to the next level)

    // ---- the first play's tutorial over the level ---------------------------------------------
    virtual HudLayer* getHud() = 0;            // the level's controls (null before they are built)
    virtual Pitfall* getPassPitfall() = 0;     // the exit (null in a map without one)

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

private:
    static LevelServices* running_;
};
