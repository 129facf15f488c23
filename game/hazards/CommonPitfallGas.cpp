// Poison gas: a block of gas tiles (the surface tile on top) with bubbles rising through it.
#include <algorithm>

#include "engine/action/Animate.h"
#include "engine/action/CallFunc.h"
#include "engine/action/DelayTime.h"
#include "engine/action/MoveTo.h"
#include "engine/action/RepeatForever.h"
#include "engine/action/ScaleTo.h"
#include "engine/action/Sequence.h"
#include "engine/action/Spawn.h"
#include "engine/base/Random.h"
#include "engine/scene/Sprite.h"
#include "game/hazards/CommonPitfall.h"
#include "game/hazards/PitfallArt.h"

// The map rectangle is filled with whole tiles only, and the trap's own width and height then take
// the tiled size rather than the rectangle's. With a tile 32 wide, a rectangle 100 wide gives 3
// columns and a width of 96.
void CommonPitfall::initGas() {
    const engine::Size f = pitfallart::frameSize("gas1.png");
    // A rectangle smaller than one tile still gets one; the test for a positive size keeps an
    // empty frame from causing a division by zero.
    const int columns = f.width > 0 ? std::max(1, static_cast<int>(mapRect.size.width / f.width)) : 1;
    const int rows = f.height > 0 ? std::max(1, static_cast<int>(mapRect.size.height / f.height)) : 1;
    height = f.height * rows;
    width = f.width * columns;
    for (int i = 0; i < rows; ++i) {
        // Rows are laid from the bottom up, so the last one is the surface; a single row is all
        // surface.
        const bool surface = i == rows - 1;
        for (int j = 0; j < columns; ++j) {
            engine::Sprite* tile = pitfallart::imageSprite(surface ? "projectiles/gas2.png" : "projectiles/gas1.png");
            tile->setPosition(f.width / 2 + j * f.width, rows == 1 ? height / 2 : f.height / 2 + i * f.height);
            addChild(tile, 1, kPictureTag);
        }
    }
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::DelayTime::create(0.3f), engine::CallFunc::create([this] { addGasBubble(); }))));
}

// Reads the width and height that initGas has set, so the bubble timer may only start after them.
void CommonPitfall::addGasBubble() {
    engine::RandomSource& random = engine::engineRandom();
    const float q1 = random.random01(), q2 = random.random01(), q3 = random.random01(), q4 = random.random01();
    engine::Sprite* bubble = pitfallart::frameSprite("gas_bubble1.png");
    const float bw = bubble->getContentSize().width;
    // Keeps a full-grown bubble inside the block: with width 96 and a bubble 16 wide, x runs from
    // 8 to 88.
    const float x = bw / 2 + q1 * (width - bw);
    // Bubbles start low: in a block 100 high, between 10 and 40, and they rise to 95.
    bubble->setPosition(x, q2 * height * 0.3f + 10);
    addChild(bubble, 1);
    bubble->setScale(q3 * 0.3f);
    // The rise takes 0.5 to 0.8 seconds; growing and moving share this time, so full size is
    // reached at the top.
    const float d = q4 * 0.3f + 0.5f;
    bubble->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(d, 1.0f), engine::MoveTo::create(d, {x, height * 0.95f})),
        pitfallart::frames("gas_bubble%d.png", 1, 4, 0.05f, false, false),
        engine::CallFunc::create([bubble] { bubble->removeFromParent(); })));
}
