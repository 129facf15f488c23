// One class for the common trap kinds, chosen by PitfallType: spikes (0, 4), gas (2), spring pad
// (5), water (7), the start marker (8), the exit (9), the rotating blade (10), hidden areas (11),
// death zones (13), breakable boxes (50-53), the screen-clearing box (54), lights (55), signs and
// decorations (57-59), the record point (60) and gold chests (1000).
//
// setGameContent builds the pictures from the type and the map rectangle; ai runs one frame of the
// kind's behaviour; destroy plays the kind's break or open effect before the trap goes.
#pragma once
#include "engine/base/Types.h"
#include "game/core/Pitfall.h"

namespace engine {
class Sprite;
}

class CommonPitfall : public Pitfall {
public:
    engine::Vec2 pivot;                     // the blade's far end in the map layer; (0, 0) until first turn
    engine::Sprite* spikeSprite = nullptr;  // spikes: the blades picture (bloody after a touch)
    int direction = 0;                      // signs: DirectionType
    int variant = 0;                        // signs and decorations: 1 or another look

    static CommonPitfall* createWithType(PitfallType type);
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);

    void setGameContent(LevelServices* layer) override;
    void ai(float dt) override;
    void destroy() override;

    // Lays copies of a sheet frame side by side across the map rectangle's width (at least one).
    void initSprites(const char* frameName);

    // Skeleton tag of the record point (its "attack" plays on the first touch).
    static constexpr int kRecordSkeletonTag = 101;
    // Tag of the tiles and pictures a kind animates.
    static constexpr int kPictureTag = 1000;

private:
    bool heroTouches(const engine::Rect& rect) const;
    void initSpikes();
    void initGas();
    void addGasBubble();
    void initWater();
    void initSkeletonPicture(const char* json, const char* atlas, const char* animation, bool centred, int tag);
    void initRotator();
    void initRecordPoint();
    void turnRotator(float dt);
    void bounceHero();
    void touchRecordPoint();
    void breakBox();
    void openChest();
};
