// The layer that holds one level's tile map. It loads the map, finds its tile layers, turns every
// object of the map's object groups into a spawning call on the level scene, resolves bodies
// against the solid "map" layer, and moves itself under the screen to follow the hero.
//
// Layers: "map" is solid (every non-empty tile blocks from all sides), "midView" and "forward" are
// decoration, "hidden" covers secret passages and is kept out of the map's children so that the
// level scene can draw it inside a clipping node around the hero.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/base/Value.h"
#include "engine/scene/Layer.h"
#include "game/world/MapUtil.h"

namespace engine {
class TMXLayer;
class TMXTiledMap;
}  // namespace engine

class Hero;
class LevelServices;
class TileCollider;
class MapObjectGroupUtil;

class GameMap : public engine::Layer {
public:
    static constexpr int kMapHolderTag = 2001;
    static constexpr int kTiledMapTag = 101;
    static constexpr const char* kHomeMapFile = "maps/chengjiufangjian.tmx";

    // ---- fields ---------------------------------------------------------------------------------
    engine::TMXTiledMap* tiledMap = nullptr;
    Hero* myHero = nullptr;
    float mapWidth = 0, mapHeigh = 0;         // points
    engine::TMXLayer* hiddenLayer = nullptr;  // null when the map has none
    engine::TMXLayer* midViewLayer = nullptr;
    engine::TMXLayer* forwardLayer = nullptr;
    engine::TMXLayer* mapLayer = nullptr;
    MapObjectGroupUtil* groupUtil = nullptr;
    engine::Size mapSize;    // tiles
    engine::Size tileSize;   // points
    bool isJumping = false;  // the hero was in a jump during the last player pass
    int leftCount = 0, rightCount = 0, bottomCount = 0, topCount = 0;
    std::string mapFile;
    std::vector<TileRecord> playerTiles, enemyTiles, bulletTiles;
    engine::Rect bodyRect;               // body box of the last player or enemy pass
    engine::Vec2 jumpPeak;               // highest hero position of the current jump
    engine::Vec2 homeBornPos;            // the house's start; its y is the house floor
    engine::Layer* mapHolder = nullptr;  // child (tag 2001) holding tiledMap (tag 101)
    LevelServices* delegate = nullptr;
    Hero* hero = nullptr;
    TileCollider* heroBody = nullptr;  // the hero as the collision passes see it
    MapUtil* mapUtil = nullptr;

    // ---- set-up ---------------------------------------------------------------------------------
    static GameMap* create();
    ~GameMap() override;
    bool init() override;
    // Loads the map file; false (one log line) when it cannot be read, leaving the map empty.
    bool addMap(const std::string& file);
    void initGame();
    void setDelegate(LevelServices* level);
    void loadDatas();
    void initTable(const std::string& groupName);
    void initEnemyGroup(engine::TMXTiledMap* map, const std::string& name);
    void initPlatformGroup(engine::TMXTiledMap* map, const std::string& name);
    void initCoinGroup(engine::TMXTiledMap* map, const std::string& name);
    void initObjectsGroup(engine::TMXTiledMap* map, const std::string& name);
    void initObjectsInHomeMap(engine::TMXTiledMap* map, const std::string& name);

    virtual float getMapWidth() const { return mapWidth; }
    virtual void setMapWidth(float w) { mapWidth = w; }
    virtual float getMapHeigh() const { return mapHeigh; }
    virtual void setMapHeigh(float h) { mapHeigh = h; }
    virtual Hero* getMyHero() const { return myHero; }
    virtual void setMyHero(Hero* h) { myHero = h; }

    // ---- collision --------------------------------------------------------------------------------
    // The hero against the tiles (the flag is not used): resolves its next position, moves it
    // there, tracks the jump's peak and shakes the screen after a long fall.
    void checkCollisionsForPlayer(TileCollider* body, int flag);
    // A rushing enemy against the tiles; one pushed back to where it was stops completely.
    void checkCollisionsForEnemy(TileCollider* body);
    // True when a tile around the projectile's bounding box touches it, or it is near the map edge.
    bool checkCollisionsForBullet(engine::Node* projectile);
    void checkCollisionsInHomeMap(TileCollider* body);
    void removeTiles(const engine::Rect& rect);

    // The passes themselves on a plain body, so that they can run without an actor.
    void resolvePlayer(TileBody& body);
    void resolveEnemy(TileBody& body);
    void resolveInHomeMap(TileBody& body);
    bool hitsTiles(const engine::Rect& box, const engine::Vec2& position);

    // ---- camera, shake, hidden layer ------------------------------------------------------------
    void setViewpointCenter(const engine::Vec2& position, float dt);
    void checkIsNeedShakeScreen(TileCollider* body);
    // After a player pass: the landing test of a jump; true when it shook the screen.
    bool checkIsNeedShakeScreen(bool onGround, bool jumpHeld, float heroY);
    // Every existing tile of `layer` in the inclusive block of columns and rows gets `opacity`.
    void setMyOpacity(engine::TMXLayer* layer, int opacity, int fromColumn, int fromRow, int toColumn, int toRow);

    // ---- spawning calls -------------------------------------------------------------------------
    // One spawning call the readers make, as the map gives it (type names not yet translated).
    struct SpawnCall {
        std::string call;  // "addEnemy", "addPlatform", "addControlPlatform", "addPropers",
                           // "addCommonPitfall", "addBornPos", "addFirePitfall", "addFireControlPitfall",
                           // "addLaserPitfall", "addHiddenPitfall", "addTwokeyPitfall",
                           // "addGoldChestPitfall", "addIndicator", "addAchievement", "addDecoration"
        std::string id, ai, name;
        engine::Vec2 position, endPoint, otherPoint, speed;
        engine::Rect rect;
        int direction = 1, hp = 0, variant = 0;
        float attackRange = 0, interval = 0, idleTime = 0, attackTime = 0, attackPoint = 0, loopTime = 0;
    };
    // Sees every call before it reaches the level scene (tools and tests listen here). Without a
    // level scene the calls go only here.
    std::function<void(const SpawnCall&)> onSpawn;

private:
    void spawn(const SpawnCall& c);
    void resolve(TileBody& body, std::vector<TileRecord>& tiles, bool player);
    void shakeScreen();
};
