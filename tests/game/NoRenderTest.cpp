// A run that draws nothing (--no-render, the level bot) skips the scene visit and reads textures
// for their sizes only; it must play exactly as a drawn run does, frame for frame, on levels of
// every chapter (skeletons, tile layers, traps, platforms, bosses).
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "game/level/GameLayer.h"
#include "game/level/ResultReport.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;
using Control = HudLayer::Control;

namespace {

struct Played {
    std::vector<uint64_t> hashes;  // the result line's hash after every level frame
    size_t commands = 0;           // render commands of the last frame
    size_t textureBytes = 0;       // the texture memory the level scene holds
};

// Runs right for 600 frames, jumping every second, as the bot's moves do.
Played play(int chapter, int level, bool noRender) {
    GameDriver::Options o;
    o.noRender = noRender;
    GameDriver d(o);
    Played p;
    GameLayer* layer = testsupport::enterLevel(d, chapter, level);
    if (!layer || !layer->hud) return p;
    layer->hud->pressControl(Control::Right);
    for (int f = 0; f < 600 && gameLayer == layer && !layer->isOver; ++f) {
        if (f % 60 == 0) layer->hud->pressControl(Control::Jump);
        if (f % 60 == 20) layer->hud->releaseControl(Control::Jump);
        d.step();
        p.hashes.push_back(ResultReport::stateHash(layer));
    }
    p.commands = d.director()->getRenderer()->getCommandCount();
    p.textureBytes = d.director()->getTextureCache()->getUsage().bytes;
    return p;
}

}  // namespace

TEST(NoRender, PlaysFrameForFrameAsADrawnRunWithoutDrawingAnything) {
    struct Case {
        int chapter, level;
    } cases[] = {{1, 5}, {2, 14}, {3, 13}, {3, 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.chapter << "-" << c.level);
        Played drawn = play(c.chapter, c.level, false), bare = play(c.chapter, c.level, true);
        ASSERT_GT(drawn.hashes.size(), 100u);
        EXPECT_EQ(bare.hashes, drawn.hashes);
        EXPECT_GT(drawn.commands, 0u);
        EXPECT_EQ(bare.commands, 0u);
        // Sizes read from the headers count the same texture memory as decoded pictures.
        EXPECT_EQ(bare.textureBytes, drawn.textureBytes);
    }
}
