// A small stand-in for the level scene: the LevelServices an actor, trap, platform or projectile
// calls, with plain lists the test fills and a record of what was asked. Spawners build nothing
// (they count the call); everything is on one screen.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "game/actors/BaseArmature.h"
#include "game/actors/Hero.h"
#include "game/actors/Propers.h"
#include "game/actors/projectiles/ProjectileBase.h"
#include "game/core/LevelServices.h"
#include "game/core/Pitfall.h"
#include "game/core/PlatformBase.h"
#include "game/data/FrameAnimation.h"
#include "game/hazards/TwoKeyPitfall.h"

namespace testsupport {

// Stands in for the level by answering LevelServices from public fields: the test assigns pointers
// and fills lists, and the object under test reads them back through the getters. Requests flow
// the other way, into tallies the test inspects afterwards, mostly in the calls map under the
// method's name. Nothing connects the two sides beyond the coin, chest and summon numbers, so
// asking for an enemy or a win changes no list and no later answer. Tallies are not reset, so a
// test that runs several cases on one instance sees them add up.
class FakeLevel : public LevelServices {
public:
    // These three are plain pointers: the test keeps the objects alive for as long as anything may
    // ask for them. Setting hero does not set heroBody, so a test that needs the body assigns
    // both.
    Hero* hero = nullptr;
    TileCollider* heroBody = nullptr;
    GameMap* map = nullptr;
    // The getters return these lists by non-const reference, so whatever the object under test
    // adds or removes shows up here directly. Spawners do not touch them: addProjectile raises a
    // count and leaves projectiles as it was.
    List<BaseArmature> enemies;
    List<ProjectileBase> projectiles;
    List<PlatformBase> platforms;
    List<Pitfall> pitfalls, waters, hiddenAreas;
    List<TwoKeyPitfall> twoKeys;
    List<Propers> propers;

    // What the objects asked for.
    std::map<std::string, int> counters;  // achievement name -> count added
    // A name that was not called has no entry; reading it with operator[] gives 0 but also inserts
    // it. Two services put their argument into the key: dropCoins("a") counts under "dropCoins a"
    // and not under "dropCoins", and showAd does the same.
    std::map<std::string, int> calls;     // every other service by name -> times called
    // File names in the order asked for, from playEffect and playSound alike; a sound played twice
    // is listed twice.
    std::vector<std::string> sounds;
    // A test may preset these to start from a given state, since the matching getters return them
    // as they are.
    int coins = 0, goldChests = 0, summoned = 0;

    Hero* getMyHero() override { return hero; }
    TileCollider* getHeroBody() override { return heroBody; }
    // Hero converts to HeroContact here, which needs its full definition and not just a forward
    // declaration. With no hero set the result is null as well.
    HeroContact* getHeroContact() override { return hero; }
    GameMap* getGameMap() override { return map; }
    engine::Node* getBackground() override { return nullptr; }
    // Fixed, so positions a test derives from the screen size stay the same from run to run.
    engine::Size getVisibleSize() const override { return engine::Size(568, 320); }
    List<BaseArmature>& getEnemies() override { return enemies; }
    List<ProjectileBase>& getProjectiles() override { return projectiles; }
    List<PlatformBase>& getPlatforms() override { return platforms; }
    List<Pitfall>& getPitfalls() override { return pitfalls; }
    List<Pitfall>& getWaters() override { return waters; }
    List<Pitfall>& getHiddenAreas() override { return hiddenAreas; }
    List<TwoKeyPitfall>& getTwoKeyPitfalls() override { return twoKeys; }
    List<Propers>& getPropers() override { return propers; }
    // True for two non-null nodes wherever they are, false as soon as one is null; distance checks
    // have to come from the caller's own code.
    bool isInSameScreen(engine::Node* a, engine::Node* b) const override { return a && b; }

    void addBornPos(const engine::Vec2&) override { ++calls["addBornPos"]; }
    // Null is what the caller gets from this and the other spawners that return an object, so code
    // under test that goes on to set up the new object must check for null first.
    BaseArmature* addEnemy(BaseArmatureType, GameObjectAIType, int, float, float, const engine::Vec2&, engine::Vec2,
                           engine::Vec2, const engine::Vec2&, DirectionType) override {
        ++calls["addEnemy"];
        return nullptr;
    }
    PlatformBase* addPlatform(PlatformType, PlatformAIType, const engine::Vec2&, const engine::Vec2&,
                              const engine::Vec2&, const engine::Rect&) override {
        ++calls["addPlatform"];
        return nullptr;
    }
    PlatformBase* addControlPlatform(PlatformType, PlatformAIType, const engine::Vec2&, const engine::Vec2&,
                                     const engine::Vec2&, const engine::Vec2&, const engine::Rect&) override {
        ++calls["addControlPlatform"];
        return nullptr;
    }
    Pitfall* addCommonPitfall(PitfallType, const engine::Vec2&, const engine::Rect&) override {
        ++calls["addCommonPitfall"];
        return nullptr;
    }
    void addGoldChestPitfall(PitfallType, const std::string&, const engine::Vec2&, const engine::Rect&) override {
        ++calls["addGoldChestPitfall"];
    }
    void addHiddenPitfall(PitfallType, const engine::Vec2&, const engine::Rect&, const engine::Vec2&,
                          const engine::Vec2&) override {
        ++calls["addHiddenPitfall"];
    }
    void addFirePitfall(PitfallType, const engine::Vec2&, DirectionType, float, float, const engine::Rect&) override {
        ++calls["addFirePitfall"];
    }
    void addFireControlPitfall(PitfallType, const engine::Vec2&, DirectionType, float, float, float,
                               const engine::Rect&) override {
        ++calls["addFireControlPitfall"];
    }
    void addLaserPitfall(PitfallType, const engine::Vec2&, const engine::Vec2&, const engine::Vec2&, float) override {
        ++calls["addLaserPitfall"];
    }
    void addTwokeyPitfall(PitfallType, const engine::Vec2&, const engine::Rect&) override {
        ++calls["addTwokeyPitfall"];
    }
    void addIndicator(PitfallType, const engine::Vec2&, int, DirectionType) override { ++calls["addIndicator"]; }
    Propers* addPropers(PropersType, const engine::Vec2&) override {
        ++calls["addPropers"];
        return nullptr;
    }
    void dropCoins(const std::string& name, const engine::Vec2&) override { ++calls["dropCoins " + name]; }
    void addProjectile(BaseArmatureType, ProjectileType, const engine::Vec2&, const engine::Vec2&, bool) override {
        ++calls["addProjectile"];
    }

    // A running sum without a lower limit: addCoins(5) and then addCoins(3) make getLevelCoins
    // return 8.
    void addCoins(int n) override { coins += n; }
    int getLevelCoins() const override { return coins; }
    void addShakenCoinPicked() override { ++calls["addShakenCoinPicked"]; }
    int getGoldChestCount() const override { return goldChests; }
    void addGoldChestCount() override { ++goldChests; }
    void setGoldChestName(const std::string&) override { ++calls["setGoldChestName"]; }
    // A new name starts at 0 before n is added, so calls with 3 and then 2 leave 5 under that
    // name: the total, not the number of calls.
    void addAchievementDataCount(const std::string& name, int n) override { counters[name] += n; }
    void addZhaoHuanNum() override { ++summoned; }
    // Not clamped at zero, so a release without a matching summon shows as a negative count.
    void subZHaoHuanNum() override { --summoned; }
    int getSummonedCount() const override { return summoned; }
    // These three leave no trace, so a test cannot tell whether they were called; updateHp below
    // is counted.
    void updateCoins() override {}
    void updateBaoXiang() override {}
    void updateLife() override {}
    void updateHp() override { ++calls["updateHp"]; }

    // Only the request is noted: isWon() stays false afterwards, so a test looks at calls["win"]
    // for the outcome.
    void win() override { ++calls["win"]; }
    void record() override { ++calls["record"]; }
    void destroyAllScreen() override { ++calls["destroyAllScreen"]; }
    void openAcc() override { ++calls["openAcc"]; }
    void closeAcc() override { ++calls["closeAcc"]; }
    void setResultPending() override { ++calls["setResultPending"]; }
    // Stays false even after showPauseDialog(), so code that stops while the level is paused keeps
    // running here.
    bool isPaused() const override { return false; }
    void showPauseDialog() override { ++calls["showPauseDialog"]; }

    engine::Node* getLevelLayer() override { return nullptr; }
    HudLayer* getHud() override { return nullptr; }
    Pitfall* getPassPitfall() override { return nullptr; }
    bool isWon() const override { return false; }
    int getKilledEnemies() const override { return 0; }
    // Does not follow addShakenCoinPicked(), whose tally is in calls under that name.
    int getShakenCoinsPicked() const override { return 0; }
    int getStarCount() override { return 0; }
    void resumeGame() override { ++calls["resumeGame"]; }
    void showSelectResetDialog() override { ++calls["showSelectResetDialog"]; }
    void showShopLayer() override { ++calls["showShopLayer"]; }
    void share() override { ++calls["share"]; }
    void showAd(const std::string& name) override { ++calls["showAd " + name]; }
    void setDropTexturesOnExit() override { ++calls["setDropTexturesOnExit"]; }
    void removeSpriteFrames() override { ++calls["removeSpriteFrames"]; }

    void showHpLabel(const engine::Vec2&, int, int) override { ++calls["showHpLabel"]; }
    void showCollsionEffect(const engine::Vec2&) override { ++calls["showCollsionEffect"]; }
    void showHeroAttackEffect(const engine::Vec2&) override { ++calls["showHeroAttackEffect"]; }
    void showE_TrapBomb(const engine::Vec2&) override { ++calls["showE_TrapBomb"]; }
    void showWaterFlower() override { ++calls["showWaterFlower"]; }
    void showHeroHurtWarning() override { ++calls["showHeroHurtWarning"]; }
    void showHpWarning() override { ++calls["showHpWarning"]; }
    void playEffect(const std::string& file) override { sounds.push_back(file); }
    // The integer argument is dropped, which makes an entry from here indistinguishable from one
    // added by playEffect.
    void playSound(int, const std::string& file) override { sounds.push_back(file); }
    // Passed through to the game's own FrameAnimation instead of being counted, so actors get
    // whatever animation it builds for these arguments.
    engine::Animate* getAnimation(int lastIndex, const std::string& pattern, float delay, int firstIndex,
                                  bool loopForever, bool restoreOriginalFrame) override {
        return FrameAnimation::getAnimation(lastIndex, pattern, delay, firstIndex, loopForever, restoreOriginalFrame);
    }
};

}  // namespace testsupport
