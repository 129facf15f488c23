// A two-key switch: the hero touches it to activate it; when every switch of the level is active,
// all of them go at once and each removes the block of tiles under its key rectangle (a door of
// cracked cells opens).
#pragma once
#include "engine/base/Types.h"
#include "game/core/Pitfall.h"

namespace engine {
class Sprite;
}

class TwoKeyPitfall : public Pitfall {
public:
    engine::Rect keyRect;  // the map object's rectangle: the tiles it removes
    bool isActivated = false;
    engine::Sprite* indicator = nullptr;  // "button_yes.png" over the switch once active

    static TwoKeyPitfall* createWithType(PitfallType type);
    bool init() override { return Node::init(); }
    bool initPitfall(PitfallType type);
    // Builds the indicator beside the switch; the level calls it after setGameContent.
    void initDatas();

    void ai(float dt) override;
    void destroy() override;
};
