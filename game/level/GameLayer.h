// The level scene: one instance per play of one level. It owns the map, the HUD, the hero and every
// live object of the level in typed lists, runs the per-frame loop that drives them in a fixed
// order, decides the end of the level, counts coins, chests and stars, keeps the record point,
// pauses and resumes, and forwards requests to the host activity.
//
// Actors, traps, platforms, pickups, projectiles, the map reader and the HUD see it only as the
// LevelServices it implements; they never remove themselves from its lists but mark themselves,
// and the clearing pass removes them.
#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "game/audio/CoinCascade.h"
#include "game/core/GameTypes.h"
#include "game/core/LevelServices.h"
#include "game/level/AchievementData.h"
#include "game/level/HitFeedback.h"
#include "game/level/LevelEffects.h"
#include "game/level/LevelScore.h"
#include "game/level/MotionDust.h"
#include "game/world/LevelBackdrop.h"

namespace engine {
class Scene;
class Sprite;
class Node;
class Animate;
}  // namespace engine

// Classes of the other rooms (actors, hazards, world, ui).
class BaseArmature;
class Hero;
class EnemyBase;
class Pitfall;  // base of every trap: CommonPitfall, TwoKeyPitfall, FirePitfall, ...
class CommonPitfall;
class TwoKeyPitfall;
class PlatformBase;
class ProjectileBase;
class Propers;
class HudLayer;
class BossHealthBar;
class GameMap;
class FarBackground;

class GameLayer : public engine::Layer, public LevelServices {
public:
    // ---- the level's parts ----------------------------------------------------------------------
    LevelBackdrop backdrop;  // camera, backdrop picture, clouds, parallax layers
    LevelScore score;        // coins, chests, kills, achievement counters, stars, settling
    LevelEffects effects{*this};
    HitFeedback hitFeedback{*this};  // flashes, sparks and kicks of the picture on blows and blasts
    MotionDust motionDust{*this};    // the hero's landing dust and squash, turning puffs, jump trail
    CoinCascade coinCascade;         // coins picked up in a run chime up a scale, thinned out

    // ---- fields (read and written directly by the level's phases, the HUD and the dialogs) -----
    std::vector<engine::RefPtr<BaseArmature>> enemies;      // live enemies and bosses
    std::vector<engine::RefPtr<BaseArmature>> deadEnemies;  // found dead in this frame's clearing
    std::vector<engine::RefPtr<ProjectileBase>> projectiles;
    std::vector<engine::RefPtr<ProjectileBase>> finishedProjectiles;
    std::vector<engine::RefPtr<Pitfall>> pitfalls;  // every trap kind but water and hidden areas
    std::vector<engine::RefPtr<Pitfall>> finishedPitfalls;
    std::vector<engine::RefPtr<PlatformBase>> platforms;
    std::vector<engine::RefPtr<Propers>> propers;
    std::vector<engine::RefPtr<Propers>> finishedPropers;
    std::vector<engine::RefPtr<TwoKeyPitfall>> twoKeyPitfalls;
    std::vector<engine::RefPtr<Pitfall>> hiddenAreas;                                           // type 11
    std::vector<engine::RefPtr<Pitfall>> waters;                                                // type 7
    std::map<std::string, engine::RefPtr<AchievementData>>& achievements = score.achievements;  // "CJ1".."CJ19"
    Hero* myHero = nullptr;
    HudLayer* hud = nullptr;
    BossHealthBar* bossBar = nullptr;  // over the HUD, shown while a boss is awake
    GameMap* gameMap = nullptr;
    engine::Vec2 recordPos;
    engine::Sprite*& background = backdrop.background;
    bool isOver = false;
    bool isResultPending = false;
    bool dropTexturesOnExit = false;
    int& killedEnemies = score.killedEnemies;
    bool isWin = false;
    int& levelCoins = score.levelCoins;
    int& shakenCoinsPicked = score.shakenCoinsPicked;
    int& goldChestCount = score.goldChestCount;
    int summonedCount = 0;
    engine::Node*& hpWarning = effects.hpWarning;
    bool& isHpWarningShown = effects.isHpWarningShown;
    engine::Size visibleSize;
    Pitfall* recordPoint = nullptr;
    Pitfall* passPitfall = nullptr;
    std::string musicName;
    std::array<std::string, 3>& goldChestNames = score.goldChestNames;
    std::vector<engine::RefPtr<FarBackground>>& farBackgrounds = backdrop.farBackgrounds;
    std::array<engine::Sprite*, 5>& clouds = backdrop.clouds;
    float& meteorTimer = effects.meteorTimer;
    bool isPause = false;
    bool isShareRequested = false;

    // ---- the level's services as actors, traps and the HUD see them (LevelServices) ------------
    TileCollider* getHeroBody() override;
    HeroContact* getHeroContact() override;
    GameMap* getGameMap() override { return gameMap; }
    engine::Node* getBackground() override;
    engine::Size getVisibleSize() const override { return visibleSize; }
    List<BaseArmature>& getEnemies() override { return enemies; }
    List<ProjectileBase>& getProjectiles() override { return projectiles; }
    List<PlatformBase>& getPlatforms() override { return platforms; }
    List<Pitfall>& getPitfalls() override { return pitfalls; }
    List<Pitfall>& getWaters() override { return waters; }
    List<Pitfall>& getHiddenAreas() override { return hiddenAreas; }
    List<TwoKeyPitfall>& getTwoKeyPitfalls() override { return twoKeyPitfalls; }
    List<Propers>& getPropers() override { return propers; }
    int getLevelCoins() const override { return levelCoins; }
    void addShakenCoinPicked() override { ++shakenCoinsPicked; }
    int getGoldChestCount() const override { return goldChestCount; }
    void addGoldChestCount() override { ++goldChestCount; }
    int getSummonedCount() const override { return summonedCount; }
    void setResultPending() override { isResultPending = true; }
    bool isPaused() const override { return isPause; }
    engine::Node* getLevelLayer() override { return this; }
    HudLayer* getHud() override { return hud; }
    Pitfall* getPassPitfall() override { return passPitfall; }
    bool isWon() const override { return isWin; }
    int getKilledEnemies() const override { return killedEnemies; }
    int getShakenCoinsPicked() const override { return shakenCoinsPicked; }
    void setDropTexturesOnExit() override { dropTexturesOnExit = true; }

    // ---- creation -------------------------------------------------------------------------------
    static engine::Scene* createScene();
    static GameLayer* create();
    GameLayer();
    ~GameLayer() override;
    GameLayer(const GameLayer&) = delete;
    GameLayer& operator=(const GameLayer&) = delete;
    bool init() override;
    void onExit() override;
    void update(float dt) override;
    void runFrame(float dt);  // the frame's phases, unless paused

    // ---- overridable steps (the achievement house replaces some) -----------------------------
    virtual void initUIs();
    virtual void initDatas();
    virtual void initObjects(const std::string& mapName);
    virtual void addBornPos(const engine::Vec2& position);
    virtual Hero* getMyHero();
    virtual void setMyHero(Hero* hero);
    virtual void updateObjects(float dt);
    // Rebuilds the level from its map file in place (the designer's --watch): every object of the
    // map is spawned again, the hero keeps its state and its spot unless that is now solid (then
    // the nearest start marker). False, with the level as it was, when the map cannot be loaded.
    bool reloadMap();

    // ---- spawning -------------------------------------------------------------------------------
    void addHero(BaseArmatureType type, const engine::Vec2& speed, int hp, int attack, const engine::Vec2& position,
                 DirectionType direction);
    BaseArmature* addEnemy(BaseArmatureType type, GameObjectAIType ai, int hp, float attackRange, float interval,
                           const engine::Vec2& position, engine::Vec2 start, engine::Vec2 end,
                           const engine::Vec2& speed, DirectionType direction);
    PlatformBase* addPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start, const engine::Vec2& end,
                              const engine::Vec2& speed, const engine::Rect& rect);
    PlatformBase* addControlPlatform(PlatformType type, PlatformAIType ai, const engine::Vec2& start,
                                     const engine::Vec2& end, const engine::Vec2& speed,
                                     const engine::Vec2& switchPosition, const engine::Rect& rect);
    Pitfall* addCommonPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect);
    void addGoldChestPitfall(PitfallType type, const std::string& name, const engine::Vec2& position,
                             const engine::Rect& rect);
    void addHiddenPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect,
                          const engine::Vec2& leftTop, const engine::Vec2& rightBottom);
    void addFirePitfall(PitfallType type, const engine::Vec2& position, DirectionType direction, float idleTime,
                        float attackTime, const engine::Rect& rect);
    void addFireControlPitfall(PitfallType type, const engine::Vec2& position, DirectionType direction,
                               float attackPoint, float attackTime, float loopTime, const engine::Rect& rect);
    void addLaserPitfall(PitfallType type, const engine::Vec2& position, const engine::Vec2& endPoint,
                         const engine::Vec2& anotherPoint, float waitTime);
    void addTwokeyPitfall(PitfallType type, const engine::Vec2& position, const engine::Rect& rect);
    void addIndicator(PitfallType type, const engine::Vec2& position, int variant, DirectionType direction);
    Propers* addPropers(PropersType type, const engine::Vec2& position);
    void dropCoins(const std::string& name, const engine::Vec2& position);
    void addProjectile(BaseArmatureType shooterType, ProjectileType type, const engine::Vec2& position,
                       const engine::Vec2& velocity, bool isThrough);

    // ---- counters and displays ----------------------------------------------------------------
    void addCoins(int n);
    int getCoinsCount() const;  // this play's "CJ9" count
    int getStarCount();
    void setGoldChestName(const std::string& name);
    void updateCoins();
    void updateBaoXiang();
    void updateLife();
    void updateHp();
    void addAchievementDataCount(const std::string& name, int n);
    void addZhaoHuanNum();
    void subZHaoHuanNum();

    // ---- level events -------------------------------------------------------------------------
    void win();
    void record();
    void destroyAllScreen();
    bool isInSameScreen(engine::Node* a, engine::Node* b) const;
    void openAcc();
    void closeAcc();

    // ---- sounds and animations ----------------------------------------------------------------
    void playEffect(const std::string& file);
    void playSound(int type, const std::string& file);
    engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                  bool loopForever, bool restoreOriginalFrame);
    static std::string getBaseArmatureTypeName(int type);
    static std::string getPitfallTypeName(int type);

    // ---- dialogs, pause, share, host ----------------------------------------------------------
    void pauseGame();
    void resumeGame();
    void showPauseDialog();
    void showSelectResetDialog();
    void showShopLayer();
    void share();
    void capture(bool succeeded, const std::string& path);
    void showAd(const std::string& name);
    void removeSpriteFrames();

    // ---- feedback effects -------------------------------------------------------------------
    void showHpLabel(const engine::Vec2& position, int value, int type);
    void showHitFeedback(BaseArmature* actor, int damage) override;
    void showBlastFeedback(const engine::Vec2& position) override;
    void showBossDeathFeedback() override;
    void showCollsionEffect(const engine::Vec2& position);
    void showHeroAttackEffect(const engine::Vec2& position);
    void showE_TrapBomb(const engine::Vec2& position);
    void showWaterFlower();
    void showHeroHurtWarning();
    void showHpWarning();
    void addLiuXing();

    // ---- camera and backdrop (LevelBackdrop, game/world) ----------------------------------------
    void initBackgrounds();          // the chapter's backdrop, clouds and parallax layers
    void moveSceneAndBGs(float dt);  // the camera step
    void initMapPos();               // moveSceneAndBGs(0)
    void moveBg(FarBackground* layer, float offsetX, float factor, float dt);
    void moveClouds(float dt);
    void showMotionFeedback(float dt);
    void resetClouds(engine::Sprite* cloud);

    // ---- the frame's phases, in the order update() runs them ----------------------------------
    void dealTraps(float dt);       // traps on the hero's screen or always active
    void dealPropers();             // the hero collects touched pickups
    void checkCollsions(float dt);  // hero (and rushing enemies) against tiles, sub-stepped
    void dealWithOneWayPlatforms(float dt);
    void dealInvincible(float dt);  // the hero's invincibility timing
    void dealDamages();             // hit points collected this frame are applied
    void dealClears();
    void dealHud(float dt);
    void checkGameOver();

    // ---- end of level -----------------------------------------------------------------------
    void gameover();
    void showOverDialog();
    void checkAchievements();
    void startFromRecord();
    void showRecordBanner();

    // Collision step limit and the frame time above which a frame is split into sub-steps.
    static constexpr float kCollisionStep = 1.0f / 60.0f;
    static constexpr float kSubStepThreshold = 0.020666666f;
    // Sub-steps that checkCollsions ran in the last frame (1 when unsplit); tests read it.
    int lastCollisionSubSteps = 0;
    // Frames this scene has run its update (paused frames included).
    long framesInLevel = 0;
};

// The running level scene, or null.
extern GameLayer* gameLayer;
