// A gate that keeps the way to the exit shut while the level's boss lives: a column of gate tiles
// in the map's solid layer (the hero and the enemies run into it like any wall) under this
// object's rectangle. When the last enemy whose behaviour holds gates dies, the gate rumbles and
// lifts: its tiles fade from the bottom up for a moment, then leave the solid layer.
#pragma once
#include "game/core/Pitfall.h"

class BossGate : public Pitfall {
public:
    static constexpr float kOpenSeconds = 0.6f;  // from the boss's death to a free way
    static constexpr const char* kOpenSound = "gate_open.wav";

    static BossGate* createWithType(PitfallType type);
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);

    void ai(float dt) override;

    bool isOpening() const { return opening_; }
    bool isOpen() const { return open_; }
    // Whether any enemy of the level that holds gates is still alive.
    static bool bossAlive(LevelServices& level);

private:
    bool opening_ = false, open_ = false;
    float openedFor_ = 0;
    // Tile coordinates of the gate's bottom cell and its height in tiles.
    int column_ = 0, bottomRow_ = 0, rows_ = 0, columns_ = 0;
    void findTiles();
    void showLift(float share);
};
