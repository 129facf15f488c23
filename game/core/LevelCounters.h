// The level's counters and score as its objects, the HUD and the dialogs see them: coins, chests,
// achievement counts and summons, the HUD's displays, the level's events (won, record point,
// pause) and what the dialogs over it need (its layer, the outcome, the ways on). One of the four
// faces of LevelServices.
#pragma once
#include <string>

namespace engine {
class Node;
}  // namespace engine

class LevelCounters {
public:
    virtual ~LevelCounters() = default;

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
};
