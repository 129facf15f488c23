/*
 * Sets up and runs the achievement house in place of the level scene's own init and update. init
 * loads pictures, table and sounds, then builds the display, the map and the hero; while the map
 * loads its data, its spawn calls come back through onSpawn and become trophies and decorations.
 * Each frame moves the hero, resolves him against the map, shows or hides the trophies' panels by
 * overlap, and then moves the camera. Trophies are held by both achievementsInHouse and the map,
 * and other code reaches them by id through findAchievement.
 */
#include "game/house/HouseLayer.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "game/actors/Hero.h"
#include "game/actors/HeroTuning.h"
#include "game/audio/EffectGrey.h"
#include "game/audio/EffectSprite.h"
#include "game/data/CSVReader.h"
#include "game/data/Table.h"
#include "game/data/TableManager.h"
#include "game/data/UserData.h"
#include "game/house/HouseHudLayer.h"
#include "game/house/MyAchievement.h"
#include "game/world/GameMap.h"

using engine::Vec2;

HouseLayer* houseLayer = nullptr;

namespace {
// One list serves both preloadEffect in initDatas and unloadEffect in the destructor, so a sound
// added here is also dropped with the house.
const char* const kSounds[] = {"audio/photo.mp3",     "audio/zhujue1_1.mp3", "audio/zhujue2_1.mp3",
                               "audio/zhujue3_1.mp3", "audio/zhujue4_1.mp3", "audio/zhujiao_jump.wav"};
// The hero comes in by the west door, left of the first trophy: the house opens on the hall, with
// no achievement card open until he walks up to one.
constexpr float kStartX = 96;
}  // namespace

engine::Scene* HouseLayer::createScene() {
    engine::Scene* scene = engine::Scene::create();
    if (HouseLayer* layer = HouseLayer::create()) scene->addChild(layer);
    return scene;
}

HouseLayer* HouseLayer::create() { return engine::createAutoreleased<HouseLayer>(); }

bool HouseLayer::init() {
    // The level scene's own set-up does not run: the house has no enemies, music or end.
    if (!engine::Layer::init()) return false;
    setName("HouseLayer");
    showAd("colseBannerAd");
    houseLayer = this;
    // Set here because GameLayer::initDatas, which would clear it, is not called; the base
    // destructor reads it to decide whether the level textures go.
    dropTexturesOnExit = true;
    initDatas();
    initUIs();
    initObjects();
    // The set-up steps return nothing, so a failure shows as a missing map or hero. houseLayer
    // already points here by now; the destructor takes that back.
    if (!gameMap || !myHero) {
        engine::logError("house", "the house could not be set up (no map or no hero)");
        return false;
    }
    scheduleUpdate();
    return true;
}

void HouseLayer::initDatas() {
    hud = nullptr;
    visibleSize = engine::Director::getInstance()->getVisibleSize();
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("chengjiu/chengjiu.plist", "chengjiu/chengjiu.pvr.ccz");
    // The decorations are the shop's pictures.
    if (!frames->isSpriteFramesWithFileLoaded("shop/shop.plist"))
        frames->addSpriteFramesWithFile("shop/shop.plist", "shop/shop.pvr.ccz");
    // The table is looked up before it is read, so a copy loaded earlier is reused. addAchievement
    // takes the trophies' texts, rewards and targets from it, so this has to come before
    // initObjects.
    if (TableManager::Instance()->FindTable("achievement") ||
        CSVReader::Instance()->LoadCSV("achievement", "tables/achievement.csv"))
        engine::log("Load achievement.csv succed!");
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    for (const char* s : kSounds) audio->preloadEffect(s);
}

void HouseLayer::initUIs() {
    HouseHudLayer* houseHud = HouseHudLayer::create();
    if (!houseHud) return;
    hud = houseHud;
    addChild(houseHud, 100000);
    houseHud->setDelegate(this);
}

void HouseLayer::initObjects() {
    GameMap* map = GameMap::create();
    if (!map || !map->addMap(GameMap::kHomeMapFile)) return;
    gameMap = map;
    gameMap->initGame();
    addChild(gameMap, 0);
    // The stored role index is shifted down by 4 to get the hero's type value: index 0 becomes -4
    // and index 3 becomes -1. The hero is made before loadDatas because addBornPos can move him
    // only if he exists.
    addHero(static_cast<BaseArmatureType>(UserData::getInstance()->getUsedRoleIndex() - 4),
            Vec2(HeroTuning::kRunSpeed, 0), 1000, 2, Vec2(kStartX, 200), Direction_Right);
    if (!myHero) return;
    gameMap->setDelegate(this);
    // The handler is needed just while loadDatas runs. It captures this layer, so it is cleared
    // right afterwards and the map keeps no callback into the house.
    gameMap->onSpawn = [this](const GameMap::SpawnCall& c) {
        if (c.call == "addAchievement") addAchievement(c.position, c.id);
        else if (c.call == "addDecoration") addDecoration(c.position, c.id);
    };
    gameMap->loadDatas();
    gameMap->onSpawn = nullptr;
}

void HouseLayer::addBornPos(const Vec2& position) {
    bornPos = position;
    if (!myHero) return;
    engine::Rect body = myHero->getBodyRect("Body_Box");
    // Half the body box is added to the given point: a 40 by 80 box at (100, 200) puts the hero at
    // (120, 240).
    myHero->setPosition(position.x + body.size.width * 0.5f, position.y + body.size.height * 0.5f);
}

void HouseLayer::addDecoration(const Vec2& position, const std::string& name) {
    // The number after the first underscore picks the shop card: a name such as "a_3" gives n = 3
    // and the saved index 2. Without an underscore n is 0.
    size_t bar = name.find('_');
    const int n = bar == std::string::npos ? 0 : std::atoi(name.c_str() + bar + 1);
    const std::string picture = name + ".png";
    engine::Sprite* sprite = nullptr;
    // Decoration n is what the shop's card n sells (saved as index n - 1).
    if (UserData::getInstance()->isBoughtDecorationIndex(n - 1)) {
        sprite = engine::Sprite::createWithSpriteFrameName(picture);
    } else if (EffectSprite* grey = EffectSprite::create(picture)) {
        grey->setEffect(EffectGrey::create());
        sprite = grey;
    }
    if (!sprite) {
        engine::log("house: no picture \"%s\"", picture.c_str());
        return;
    }
    sprite->setName(name);
    sprite->setPosition(position.x + 16, position.y + 16);
    gameMap->addChild(sprite, 5);
    // These are plain pointers; the map, as the parent, keeps the sprites alive.
    decorations.push_back(sprite);
}

void HouseLayer::addAchievement(const Vec2& position, const std::string& id) {
    UserData* data = UserData::getInstance();
    // CJ6 and CJ7 measure what the player owns, so they are counted afresh from the purchases each
    // time the house is built. This must come before initDatas, which reads the stored count into
    // the panel.
    if (id == "CJ6") {
        int owned = 0;
        for (int i = 0; i < UserData::kWeaponCount; ++i) owned += data->isBoughtWeaponIndex(i) ? 1 : 0;
        data->setAchievementCount(id, owned);
    } else if (id == "CJ7") {
        int owned = 0;
        for (int i = 0; i < UserData::kHeroCount; ++i) owned += data->isBoughtRoleIndex(i) ? 1 : 0;
        data->setAchievementCount(id, owned);
    }
    MyAchievement* trophy = MyAchievement::createWithIDName(id);
    if (!trophy) return;
    const engine::Size s = trophy->getContentSize();
    trophy->setPosition(position.x + s.width * 0.5f - 16, position.y + s.height * 0.5f);
    gameMap->addChild(trophy, 10);
    trophy->setGameContent(this);
    if (Table* table = TableManager::Instance()->FindTable("achievement")) {
        trophy->description = table->GetDataAsString(id, "Descript");
        trophy->title = table->GetDataAsString(id, "Name");
        trophy->reward = table->GetDataAsInt(id, "Reward");
        trophy->target = table->GetDataAsInt(id, "MaxCount");
    }
    achievementsInHouse.emplace_back(trophy);
    // This comes last: it needs the parent and the position for the parts it builds beside the
    // trophy, and the title, reward and target for the panel's text.
    trophy->initDatas();
}

MyAchievement* HouseLayer::findAchievement(const std::string& id) const {
    for (const auto& t : achievementsInHouse)
        if (t->id == id) return t.get();
    return nullptr;
}

void HouseLayer::update(float dt) {
    ++framesInLevel;
    // The hero moves first and the map then corrects him, so the panels and the camera work from
    // the corrected position.
    updateObjects(dt);
    if (gameMap && myHero) gameMap->checkCollisionsInHomeMap(myHero);
    checkCollsion();
    if (gameMap && myHero) {
        const Vec2 p = myHero->getPosition();
        gameMap->setViewpointCenter(Vec2(std::trunc(p.x), std::trunc(p.y)), dt);
    }
}

void HouseLayer::updateObjects(float dt) {
    if (myHero) myHero->updatePos(dt);
}

void HouseLayer::checkCollsion() {
    if (!myHero) return;
    const engine::Rect body = myHero->getBodyRect("Body_Box");
    // Runs for all trophies in each frame; showDetail and hideDetail ignore calls that would
    // change nothing or that arrive during a fade.
    for (const auto& t : achievementsInHouse) {
        if (body.intersectsRect(t->getBoundingBox())) t->showDetail();
        else t->hideDetail();
    }
}

void HouseLayer::share() {
    // The callback holds a reference, so the house stays alive until the capture has reported
    // back, even if the scene is left meanwhile.
    engine::RefPtr<HouseLayer> self(this);
    engine::Director::getInstance()->getRenderer()->captureScreen(
        [self](bool ok, const std::string& path) { self->capture(ok, path); }, std::string("screenshoot") + ".jpg");
}

void HouseLayer::capture(bool succeeded, const std::string&) {
    if (!succeeded) return;
    showAd("share");
    // The count is set to 1, not raised, so sharing again leaves it the same. The panel is rebuilt
    // at once to show it.
    if (MyAchievement* shared = findAchievement("CJ8")) {
        UserData::getInstance()->setAchievementCount("CJ8", 1);
        shared->resetUI();
    }
}

HouseLayer::~HouseLayer() {
    unscheduleUpdate();
    // A newer house may already have taken over the global, and its pointer must survive.
    if (houseLayer == this) houseLayer = nullptr;
    auto* frames = engine::SpriteFrameCache::getInstance();
    frames->removeSpriteFramesFromFile("chengjiu/chengjiu.plist");
    if (engine::Director* d = engine::Director::getInstance())
        if (engine::TextureCache* textures = d->getTextureCache())
            for (const char* t : {"chengjiu/chengjiu.pvr.ccz", "maps/sence_3.png", "maps/beijing.jpg",
                                  "animations/zhujiao1/zhujiao1.png", "animations/zhujiao2/zhujiao2.png",
                                  "animations/zhujiao3/zhujiao3.png", "animations/zhujiao4/zhujiao4.png",
                                  "animations/jiangbei/jiangbei.png"})
                textures->removeTextureForKey(t);
    engine::SimpleAudioEngine* audio = engine::SimpleAudioEngine::getInstance();
    for (const char* s : kSounds) audio->unloadEffect(s);
    achievementsInHouse.clear();
    // The level scene's destruction then drops the level textures and brings the banner back.
}
