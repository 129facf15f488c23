// Short-lived pictures the level puts up on request: damage numbers, sparks, the splash, the red
// screen-edge warnings, the record banner and the sky showers. None changes the game's state;
// each removes itself when its animation ends. The level scene owns one; the pictures hang in
// the level's map, scene node or HUD.
#pragma once
#include "engine/base/Types.h"

namespace engine {
class Node;
}
class GameLayer;

class LevelEffects {
public:
    engine::Node* hpWarning = nullptr;  // the four red screen edges, made on the first hurt
    bool isHpWarningShown = false;      // the edges pulse while the hero has one hit point left
    float meteorTimer = 0;              // seconds since the last sky shower

    explicit LevelEffects(GameLayer& level);
    LevelEffects(const LevelEffects&) = delete;
    LevelEffects& operator=(const LevelEffects&) = delete;

    void reset();
    void showHpLabel(const engine::Vec2& position, int value, int type);
    void showCollsionEffect(const engine::Vec2& position);
    void showHeroAttackEffect(const engine::Vec2& position);
    void showE_TrapBomb(const engine::Vec2& position);
    void showWaterFlower();
    void showHeroHurtWarning();
    void showHpWarning();
    // After a change of the hero's hit points: the edges pulse at one point left, else stop.
    void updateHpWarning();
    void showRecordBanner();
    // A shower of sand (chapter 1) or shooting stars (chapter 2) every five seconds.
    void addLiuXing();

private:
    GameLayer& level_;
};
