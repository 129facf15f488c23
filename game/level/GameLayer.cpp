/*
 * Drives one level from set-up to result. init loads sheets and tables, builds the display, the
 * map and the hero, and schedules update, whose runFrame is either paused, playing or over. While
 * playing, objects and traps act first, collisions then settle positions, damage is dealt,
 * finished objects are taken out, and the camera and display follow. Objects are marked by hp,
 * isDead or isClear, and dealClears removes them from the live lists. The end travels through
 * isWin, isOver and isResultPending, which lead runFrame to gameover, where progress is settled
 * and the dialog shown.
 */
#include "game/level/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/Sequence.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/audio/CoinCascade.h"
#include "game/audio/MyAudioManager.h"
#include "game/core/KindTable.h"
#include "game/core/Pitfall.h"
#include "game/core/PlatformBase.h"
#include "game/core/SceneFlow.h"
#include "game/core/SceneTable.h"
#include "game/core/StringToEnumUtil.h"
#include "game/data/CSVReader.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/hazards/TwoKeyPitfall.h"
#include "game/level/GameObjectFactory.h"
#include "game/level/LevelSession.h"
#include "game/ui/BossHealthBar.h"
#include "game/ui/HudGuideLayer.h"
#include "game/ui/HudLayer.h"
#include "game/ui/OverDialog.h"
#include "game/ui/PauseDialog.h"
#include "game/ui/SelectResetDialog.h"
#include "game/world/FarBackground.h"
#include "game/world/GameMap.h"
#include "host/HostActivity.h"

// A plain pointer that owns nothing: init sets it, and the destructor clears it if it still points
// to the layer being destroyed.
GameLayer* gameLayer = nullptr;

namespace {
// The lists hold smart pointers while callers have raw ones, hence the comparison through get().
// When the item is not in the list, contains answers false and eraseOne leaves the list as it is.
template <class List, class T>
bool contains(const List& list, T* item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
}
template <class List, class T>
void eraseOne(List& list, T* item) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == item; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

// ---- creation -------------------------------------------------------------------------------------

engine::Scene* GameLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (GameLayer* layer = GameLayer::create()) scene->addChild(layer);
    return scene;
}

GameLayer* GameLayer::create() { return engine::createAutoreleased<GameLayer>(); }

GameLayer::GameLayer() = default;

bool GameLayer::init() {
    if (!engine::Layer::init()) return false;
    gameLayer = this;
    LevelServices::setRunning(this);
    showAd("colseBannerAd");
    // Chosen before initDatas, which starts this track.
    musicName = MyAudioManager::chapterMusic(BigLevel);
    initDatas();
    initUIs();
    initObjects(currentMapName);
    // The set-up steps return nothing, so a failure is seen by what is missing. Giving up here
    // also keeps update from being scheduled; checkCollsions uses the map and the hero without
    // testing them.
    if (!gameMap || !myHero) {
        engine::logError("level", "\"%s\" could not be set up (no map or no hero)", currentMapName.c_str());
        return false;
    }
    if (hud) hud->initMinMapPos();
    updateHp();
    updateCoins();
    updateLife();
    // Needs both a stored record for this map and the wish to start from it. It comes before
    // initMapPos, so that the camera opens on the place where the hero really stands.
    if (UserData::getInstance()->isRecordLevel(currentMapName) && isStartFromRecord) startFromRecord();
    initMapPos();
    scheduleUpdate();
    HudGuideLayer::showOn(this);  // the first play explains the controls
    LevelSession::levelStarted(this);
    return true;
}

void GameLayer::initDatas() {
    isShareRequested = dropTexturesOnExit = isPause = false;
    levelCoins = shakenCoinsPicked = killedEnemies = 0;
    effects.reset();
    isWin = isOver = isResultPending = false;
    goldChestCount = summonedCount = 0;
    goldChestNames = {};
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    UserData::getInstance()->setInGameWorldMenu(0);

    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("projectiles/projectiles.plist", "projectiles/projectiles.pvr.ccz");
    frames->addSpriteFramesWithFile("projectiles/gas.plist", "projectiles/gas.pvr.ccz");
    auto sheet = [frames](const char* plist, const char* texture) { frames->addSpriteFramesWithFile(plist, texture); };
    // With BigLevel 2 the level1 sheet is loaded as well, and any value other than 2 or 3 gets
    // that sheet alone. A sheet added here also needs a row in removeSpriteFrames to be dropped
    // with the others.
    switch (BigLevel) {
    case 2:
        sheet("backgrounds/level1_res.plist", "backgrounds/level1_res.pvr.ccz");
        sheet("backgrounds/level2_res.plist", "backgrounds/level2_res.pvr.ccz");
        sheet("backgrounds/level2_res2.plist", "backgrounds/level2_res2.pvr.ccz");
        break;
    case 3:
        sheet("backgrounds/level3_res.plist", "backgrounds/level3_res.pvr.ccz");
        sheet("backgrounds/level3_res2.plist", "backgrounds/level3_res2.pvr.ccz");
        break;
    default: sheet("backgrounds/level1_res.plist", "backgrounds/level1_res.pvr.ccz"); break;
    }

    CSVReader* reader = CSVReader::Instance();
    if (reader->LoadCSV("achievement", "tables/achievement.csv")) engine::log("Load achievement.csv succed!");
    // The score is given the loaded table, so the CSV has to be read first.
    score.reset(TableManager::Instance()->FindTable("achievement"));
    if (reader->LoadCSV("drops", "tables/drops.csv")) engine::log("Load drops.csv succed!");
    MyAudioManager::getInstance()->playMusic(musicName, true);
}

void GameLayer::initUIs() {
    hud = HudLayer::create();
    // Without a display the boss bar is not built either. The level can still run, because the
    // methods that refresh them test hud and bossBar for null.
    if (!hud) return;
    addChild(hud, 100000);
    bossBar = BossHealthBar::create();
    bossBar->setPosition(visibleSize.width / 2, visibleSize.height - 128);
    addChild(bossBar, 100001);
    hud->setDelegate(this);
    LevelSession::hudCreated(hud);
}

// ---- the frame ------------------------------------------------------------------------------------

void GameLayer::update(float dt) {
    // The two session hooks run and the frame count rises even while the level is paused, since
    // isPause is tested inside runFrame.
    LevelSession::beforeFrame(this);
    ++framesInLevel;
    runFrame(dt);
    LevelSession::afterFrame(this);
}

void GameLayer::runFrame(float dt) {
    if (isPause) return;
    if (!isOver) {
        meteorTimer += dt;
        addLiuXing();
        updateObjects(dt);
        dealTraps(dt);
        dealPropers();
        checkCollsions(dt);
        dealInvincible(dt);
        // Damage comes before the clearing, so that an enemy brought down to 0 hp leaves the level
        // in the same frame.
        dealDamages();
        dealClears();
        moveSceneAndBGs(dt);
        moveClouds(dt);
        showMotionFeedback(dt);
        dealHud(dt);
        checkGameOver();
    } else if (isResultPending) {
        // Cleared first, so that the result is handled once; later frames find isOver without it
        // and do nothing.
        isResultPending = false;
        UserData::Transaction save;  // the life lost and the level's tally are one save
        // A loss is counted before gameover, whose checkAchievements settles the counters. The
        // transaction stays open until gameover returns, so that settlement belongs to the same
        // save.
        if (!isWin) {
            addAchievementDataCount("CJ13", 1);
            UserData::getInstance()->addCurrentLife(-1);
            updateLife();
        }
        gameover();
    }
}

void GameLayer::updateObjects(float dt) {
    if (myHero) myHero->updatePos(dt);
    // Enemies spawned during this pass (a boss's summons) first act on the next frame.
    size_t count = enemies.size();
    for (size_t i = 0; i < count && i < enemies.size(); ++i) enemies[i]->updatePos(dt);
    // Counted after the hero and the enemies have acted, so a shot added during their turn already
    // flies in this frame, while one added during the loop below waits for the next. The second
    // test in the loop covers a list that shrinks on the way.
    size_t shots = projectiles.size();
    for (size_t i = 0; i < shots && i < projectiles.size(); ++i) projectiles[i]->ai(dt);
}

void GameLayer::dealTraps(float dt) {
    size_t count = pitfalls.size();
    for (size_t i = 0; i < count && i < pitfalls.size(); ++i) {
        Pitfall* trap = pitfalls[i].get();
        // Traps act while they are within a screen of the hero, or anywhere if their kind is
        // marked Kind_AlwaysActive.
        if (KindTable::trapHas(trap->getMyPitfallType(), Kind_AlwaysActive) || isInSameScreen(myHero, trap))
            trap->ai(dt);
    }
}

void GameLayer::dealPropers() {
    if (myHero) myHero->dealPropers();
}

void GameLayer::dealWithOneWayPlatforms(float dt) {
    for (size_t i = 0; i < platforms.size(); ++i) {
        PlatformBase* p = platforms[i].get();
        if (KindTable::platformHas(p->getMyPlatformAIType(), Kind_AlwaysActive) || isInSameScreen(myHero, p)) p->ai(dt);
    }
}

void GameLayer::checkCollsions(float dt) {
    const bool split = dt > kSubStepThreshold;
    lastCollisionSubSteps = 0;
    if (split) {
        // A long frame is worked off in short steps, with a smaller one for the remainder: if the
        // step were 0.01, a dt of 0.025 would run as 0.01, 0.01 and 0.005. Platforms get the same
        // step, so in total they advance by dt.
        for (float r = dt; r >= 0; r -= kCollisionStep) {
            float s = r - kCollisionStep >= 0 ? kCollisionStep : r;
            myHero->checkPos(s);
            dealWithOneWayPlatforms(s);
            gameMap->checkCollisionsForPlayer(myHero, 0);
            // Stored after the map has corrected the hero, so the next step begins with the
            // settled place as its last position.
            myHero->lastPosition = myHero->getPosition();
            ++lastCollisionSubSteps;
        }
    } else {
        dealWithOneWayPlatforms(dt);
        gameMap->checkCollisionsForPlayer(myHero, 0);
        lastCollisionSubSteps = 1;
    }
    // Refreshed after the collision pass, so that the body rectangle matches the corrected
    // position before damage is dealt.
    myHero->refreshCurrentBodyRect();
    myHero->updateClip();

    // Enemies whose kind moves through the tiles (the rushing kind) get the same pass.
    for (size_t i = 0; i < enemies.size(); ++i) {
        BaseArmature* e = enemies[i].get();
        if (!e->usesTileCollision()) continue;
        if (split) {
            // The same division as for the hero, but without the platforms, which have already
            // moved by the full dt.
            for (float r = dt; r >= 0; r -= kCollisionStep) {
                float s = r - kCollisionStep >= 0 ? kCollisionStep : r;
                e->checkPos(s);
                gameMap->checkCollisionsForEnemy(e);
            }
        } else {
            gameMap->checkCollisionsForEnemy(e);
        }
        e->afterTileCollision(split);
        e->refreshCurrentBodyRect();
    }
}

void GameLayer::dealInvincible(float) {
    if (myHero) myHero->dealWuDi();
}

void GameLayer::dealDamages() {
    if (myHero) myHero->dealDamages();
    for (size_t i = 0; i < enemies.size(); ++i) enemies[i]->dealDamages();
}

void GameLayer::dealClears() {
    for (size_t i = 0; i < enemies.size(); ++i) {
        BaseArmature* e = enemies[i].get();
        // dead() is called once per enemy: it goes onto deadEnemies here and is taken out of
        // enemies further down in the same call.
        if (e->hp <= 0 && !contains(deadEnemies, e)) {
            e->dead();
            deadEnemies.push_back(e);
        }
    }
    for (auto& p : projectiles)
        if (p->isDead && !contains(finishedProjectiles, p.get())) finishedProjectiles.push_back(p);
    for (auto& p : propers)
        if (p->isDead && !contains(finishedPropers, p.get())) finishedPropers.push_back(p);
    for (auto& p : pitfalls)
        if (p->isClear && !contains(finishedPitfalls, p.get())) finishedPitfalls.push_back(p);

    for (auto& e : deadEnemies) {
        // deadEnemies still holds a reference, so taking the enemy out of the live list does not
        // destroy it in the middle of the loop.
        eraseOne(enemies, e.get());
        ++killedEnemies;
    }
    deadEnemies.clear();
    // Taken out of the live list first, then destroyed: destroy may spawn (a broken box drops
    // coins into `propers`), and the finished lists keep the objects alive until the end.
    for (auto& p : finishedProjectiles) {
        eraseOne(projectiles, p.get());
        p->destroy();
    }
    finishedProjectiles.clear();
    for (auto& p : finishedPropers) {
        eraseOne(propers, p.get());
        p->destroy();
    }
    finishedPropers.clear();
    for (auto& p : finishedPitfalls) {
        eraseOne(pitfalls, p.get());
        p->destroy();
    }
    finishedPitfalls.clear();
}

void GameLayer::dealHud(float dt) {
    if (hud) hud->update(dt);
}

void GameLayer::checkGameOver() {
    // A hero already in State_Dead is left alone. A loss raises isOver but not isResultPending, so
    // from the next frame on runFrame does nothing until that flag is raised as well.
    if (!myHero || myHero->hp >= 1 || myHero->getActionState() == State_Dead) return;
    engine::log("hero dead");
    isWin = false;
    isOver = true;
    MyAudioManager::getInstance()->stopMusic();
    playEffect("failure.mp3");
    myHero->dead();
    myHero->dealOver();
}

// ---- end of level ---------------------------------------------------------------------------------

void GameLayer::gameover() {
    engine::log("gameover");
    // Stops the map's children but not this layer, whose own delayed action in showOverDialog
    // still has to run.
    if (gameMap)
        for (engine::Node* child : gameMap->getChildren()) child->pause();
    // Settled before the dialog is opened, so that the stored progress is up to date by then.
    checkAchievements();
    showOverDialog();
    LevelSession::levelEnded(this);
}

void GameLayer::showOverDialog() {
    auto open = [this] {
        // A screenshot still under way from before the dialog is then ignored by capture.
        isShareRequested = false;
        pauseGame();
        OverDialog::showOn(this);
        showAd("gamegift");
    };
    // A headless run ends with the level: the dialog is built at once, so what it stores (stars,
    // the next level) is in the save before the result line.
    if (LevelSession::options().headless) open();
    else runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::CallFunc::create(open)));
}

void GameLayer::checkAchievements() { score.settle(isWin, myHero && myHero->isNeverHurt); }

// Asks for full hit points at the end, unlike checkAchievements, which passes isNeverHurt.
int GameLayer::getStarCount() { return score.getStarCount(isWin, myHero && myHero->hp == myHero->maxHp); }

void GameLayer::startFromRecord() {
    if (!recordPoint || !myHero) return;
    recordPos = recordPoint->getPosition();
    engine::Rect body = myHero->getBodyRect("Body_Box");
    // Half the body box is added to the record point: a 40 by 80 body at (100, 200) is placed at
    // (120, 240).
    myHero->setPosition(recordPos.x + body.size.width * 0.5f, recordPos.y + body.size.height * 0.5f);
}

void GameLayer::win() {
    // When this is called during a frame, the rest of that frame still runs; the next one finds
    // both isOver and isResultPending and goes on to gameover.
    isOver = isResultPending = isWin = true;
    playEffect("win.mp3");
}

void GameLayer::record() {
    UserData* data = UserData::getInstance();
    // With the record already stored nothing happens, so passing the point again does not bring
    // the banner back.
    if (data->isRecordLevel(currentMapName)) return;
    engine::log("record");
    data->setRecordLevel(currentMapName);
    showRecordBanner();
}

// ---- counters -------------------------------------------------------------------------------------

void GameLayer::addCoins(int n) {
    score.addCoins(n);
    updateCoins();
}

int GameLayer::getCoinsCount() const { return score.getCoinsCount(); }

void GameLayer::setGoldChestName(const std::string& name) { score.setGoldChestName(name); }

void GameLayer::updateCoins() {
    if (hud) hud->updateCoins();
}
void GameLayer::updateBaoXiang() {
    if (hud) hud->updateBaoXiang();
}
void GameLayer::updateLife() {
    if (hud) hud->updateLife();
}

void GameLayer::addAchievementDataCount(const std::string& name, int n) { score.addAchievementDataCount(name, n); }

void GameLayer::updateHp() {
    // The warning is refreshed together with the display, so code that changes the hero's hit
    // points should end in this call.
    effects.updateHpWarning();
    if (hud) hud->updateHp();
}

// ---- feedback effects and the camera: the level's parts do the work --------------------------------

void GameLayer::showHpLabel(const engine::Vec2& position, int value, int type) {
    effects.showHpLabel(position, value, type);
}
void GameLayer::showCollsionEffect(const engine::Vec2& position) {
    effects.showCollsionEffect(position);
    hitFeedback.onBlast(position);
}
void GameLayer::showHitFeedback(BaseArmature* actor, int damage) { hitFeedback.onHit(actor, damage); }
void GameLayer::showBlastFeedback(const engine::Vec2& position) { hitFeedback.onBlast(position); }
void GameLayer::showBossDeathFeedback() { hitFeedback.onBossDied(); }

// Pictures that follow what the frame did; nothing of the simulation reads them.
void GameLayer::showMotionFeedback(float dt) {
    motionDust.step(dt);
    hitFeedback.step(dt);
    if (!bossBar) return;
    // The bar follows the first boss that is alive and on the hero's screen.
    for (auto& e : enemies)
        if (e->isBossKind() && e->hp > 0 && isInSameScreen(myHero, e.get()))
            return bossBar->show(e->getMyGameObjectAIType(), e->hp, e->maxHp);
    // Reached when no living boss is near the hero, since a match returns from inside the loop.
    bossBar->hide();
}
void GameLayer::showHeroAttackEffect(const engine::Vec2& position) { effects.showHeroAttackEffect(position); }
void GameLayer::showE_TrapBomb(const engine::Vec2& position) { effects.showE_TrapBomb(position); }
void GameLayer::showWaterFlower() { effects.showWaterFlower(); }
void GameLayer::showHeroHurtWarning() { effects.showHeroHurtWarning(); }
void GameLayer::showHpWarning() { effects.showHpWarning(); }
void GameLayer::showRecordBanner() { effects.showRecordBanner(); }
void GameLayer::addLiuXing() { effects.addLiuXing(); }

void GameLayer::initBackgrounds() {
    backdrop.init(this, BigLevel, gameMap ? gameMap->getMapWidth() : 0, gameMap ? gameMap->getMapHeigh() : 0);
}

void GameLayer::moveSceneAndBGs(float dt) {
    if (!myHero || !gameMap) return;
    backdrop.follow(gameMap, myHero->getPosition(), myHero->getCenterPoint().y, dt);
}

// The per-frame camera call with no time passed; it places the view before the first frame runs.
void GameLayer::initMapPos() { moveSceneAndBGs(0); }
void GameLayer::moveBg(FarBackground* layer, float offsetX, float factor, float dt) {
    backdrop.moveBg(layer, offsetX, factor, dt);
}
void GameLayer::moveClouds(float dt) { backdrop.moveClouds(dt); }
void GameLayer::resetClouds(engine::Sprite* cloud) { backdrop.resetClouds(cloud); }

// The count is kept between 0 and 10: one more summon at 10 leaves it at 10, and one more removal
// at 0 leaves it at 0.
void GameLayer::addZhaoHuanNum() { summonedCount = std::min(summonedCount + 1, 10); }
void GameLayer::subZHaoHuanNum() { summonedCount = std::max(summonedCount - 1, 0); }

void GameLayer::destroyAllScreen() {
    if (!myHero) return;
    engine::Vec2 h = myHero->getPosition();
    for (auto& e : enemies) {
        engine::Vec2 p = e->getPosition();
        // Enemies are just marked here, and dealClears takes them out. One that is 300 across and
        // 400 up is 500 away and dies; one at 400 and 400 is about 566 away and stays.
        if (std::hypot(p.x - h.x, p.y - h.y) < 512) e->hp = 0;
    }
}

bool GameLayer::isInSameScreen(engine::Node* a, engine::Node* b) const {
    if (!a || !b) return false;
    engine::Vec2 pa = a->getPosition(), pb = b->getPosition();
    // Measures the distance between the two nodes and does not look at the camera. With a visible
    // width of 960, anything less than 960 to either side passes, so the range reaches a full
    // screen in each direction.
    return std::fabs(pa.x - pb.x) < visibleSize.width && std::fabs(pa.y - pb.y) < visibleSize.height;
}

void GameLayer::openAcc() {
    if (myHero) {
        myHero->playShake2();
        myHero->isShaking = true;
    }
    addAchievementDataCount("CJ17", 1);
    addAchievementDataCount("CJ18", 1);
    addAchievementDataCount("CJ19", 1);
}

void GameLayer::closeAcc() {}

// This getter and the two after it hand out the same object under different types; it is null when
// there is no hero.
Hero* GameLayer::getMyHero() { return myHero; }
TileCollider* GameLayer::getHeroBody() { return myHero; }
HeroContact* GameLayer::getHeroContact() { return myHero; }
engine::Node* GameLayer::getBackground() { return background; }
void GameLayer::setMyHero(Hero* hero) { myHero = hero; }

// ---- sounds, animations, names ----------------------------------------------------------------

void GameLayer::playEffect(const std::string& file) {
    // The first coin note stands for the whole cascade: next() picks the note for the level's
    // time, and an empty answer means silence. Time is taken from the frame count, so frame 90 is
    // 1.5 s however long the frames really took.
    if (file == CoinCascade::noteName(0)) {
        const std::string note = coinCascade.next(framesInLevel / 60.0);
        if (!note.empty()) MyAudioManager::getInstance()->playEffect(note);
        return;
    }
    MyAudioManager::getInstance()->playEffect(file);
}
void GameLayer::playSound(int, const std::string& file) { playEffect(file); }

engine::Animate* GameLayer::getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                         bool loopForever, bool restoreOriginalFrame) {
    return GameObjectFactory::getAnimation(lastIndex, pattern, delay, firstIndex, loopForever, restoreOriginalFrame);
}

std::string GameLayer::getBaseArmatureTypeName(int type) { return KindTable::dropRowOfArmature(type); }

std::string GameLayer::getPitfallTypeName(int type) { return KindTable::dropRowOfTrap(type); }

// ---- pause, dialogs, share, host ------------------------------------------------------------------

void GameLayer::pauseGame() {
    isPause = true;
    MyAudioManager::getInstance()->pauseMusic();
}

void GameLayer::resumeGame() {
    isPause = false;
    MyAudioManager::getInstance()->resumeMusic();
}

void GameLayer::showPauseDialog() {
    // Refused once the level is over or already paused, so that a second press cannot stack
    // another dialog.
    if (isOver || isPause) return;
    pauseGame();
    PauseDialog::showOn(this);
    showAd("gamepause");
}

void GameLayer::showSelectResetDialog() { SelectResetDialog::showOn(this); }

// The shop opens over the level when it exists; until then its buttons only click.
void GameLayer::showShopLayer() {
    // Opened from the result: a player out of lives comes for lives, the decorations tab's first card.
    if (engine::Node* shop = SceneTable::createLayer("ShopLayer", 3)) {
        shop->setPosition(0, visibleSize.height * 0.1f);
        // The z order puts the shop above both the display at 100000 and the boss bar at 100001.
        addChild(shop, 1000000);
    }
}

void GameLayer::share() {
    isShareRequested = true;
    // Keeps the layer alive until the capture has reported back, even if the scene is left
    // meanwhile.
    engine::RefPtr<GameLayer> self(this);
    engine::Director::getInstance()->getRenderer()->captureScreen(
        [self](bool ok, const std::string& path) { self->capture(ok, path); }, std::string("screenshoot") + ".jpg");
}

void GameLayer::capture(bool succeeded, const std::string&) {
    if (!succeeded || !isShareRequested) return;
    showAd("share");
    // Written straight to the stored progress and not through score, so it counts without waiting
    // for the level to end.
    UserData::getInstance()->setAchievementCount("CJ8", 1);
}

void GameLayer::showAd(const std::string& name) { host::HostActivity::call(name); }

void GameLayer::removeSpriteFrames() {
    auto* textures = engine::Director::getInstance()->getTextureCache();
    auto* frames = engine::SpriteFrameCache::getInstance();
    // The kinds' skeleton pictures come from the table of kinds; the rest are the level's own.
    static const char* const textureFiles[] = {
        "fonts/score_0.png",  "animations/dead_effect/dead_effect.png",
        "maps/beijing.jpg",   "maps/sence.png",
        "maps/sence_2.png",   "maps/sence_3.png",
        "maps/zhuangshi.png",
    };
    auto dropSkeleton = [textures](const char* base) {
        // A null name is skipped. The tables give their pictures without an extension, so "a/b"
        // becomes the key "a/b.png".
        if (base) textures->removeTextureForKey(std::string(base) + ".png");
    };
    for (const ArmatureKind& k : KindTable::armatures()) dropSkeleton(k.skeleton);
    for (const TrapKind& k : KindTable::traps())
        for (const char* art : k.art) dropSkeleton(art);
    for (const ProjectileKind& k : KindTable::projectiles()) dropSkeleton(k.art);
    for (const char* t : textureFiles) textures->removeTextureForKey(t);
    // Covers the sheets of all the cases in initDatas, so BigLevel need not be consulted here.
    static const char* const sheets[][2] = {
        {"game_ui/game_ui.plist", "game_ui/game_ui.pvr.ccz"},
        {"projectiles/projectiles.plist", "projectiles/projectiles.pvr.ccz"},
        {"projectiles/gas.plist", "projectiles/gas.pvr.ccz"},
        {"backgrounds/level1_res.plist", "backgrounds/level1_res.pvr.ccz"},
        {"backgrounds/level2_res.plist", "backgrounds/level2_res.pvr.ccz"},
        {"backgrounds/level2_res2.plist", "backgrounds/level2_res2.pvr.ccz"},
        {"backgrounds/level3_res.plist", "backgrounds/level3_res.pvr.ccz"},
        {"backgrounds/level3_res2.plist", "backgrounds/level3_res2.pvr.ccz"},
    };
    for (const auto& s : sheets) {
        // The frames refer to their texture, so both have to go before its memory can be freed.
        frames->removeSpriteFramesFromFile(s[0]);
        textures->removeTextureForKey(s[1]);
    }
}

// ---- leaving --------------------------------------------------------------------------------------

void GameLayer::onExit() {
    closeAcc();
    engine::Layer::onExit();
}

GameLayer::~GameLayer() {
    GameObjectFactory::destroy();
    StringToEnumUtil::destroy();
    UserData::destroy();
    engine::log("~GameLayer");
    // initDatas clears this flag, so the sheets stay cached for a following level unless something
    // raises it; HouseLayer does so in its init.
    if (dropTexturesOnExit) removeSpriteFrames();
    showAd("showBannerAd");
    LevelSession::levelDestroyed(this);
    // When scenes are swapped, the next level may have registered itself before this one is
    // destroyed, so the pointers are cleared only if they still name this layer.
    if (gameLayer == this) gameLayer = nullptr;
    if (LevelServices::running() == this) LevelServices::setRunning(nullptr);
}
