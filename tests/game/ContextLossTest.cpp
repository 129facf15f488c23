// A phone takes the GL context away (app in the background, driver reset): the level must look
// the same in the new one, every texture uploaded again.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/gles2/GLSurface.h"
#include "game/level/GameLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;

TEST(ContextLoss, ALevelFrameLooksTheSameInTheRecreatedContext) {
    GameDriver::Options o;
    o.offscreenGL = true;
    GameDriver d(o);
    ASSERT_NE(d.surface(), nullptr);
    ASSERT_NE(testsupport::enterLevel(d, 1, 1), nullptr);
    d.step(10);
    const int w = d.surface()->getDrawableWidth(), h = d.surface()->getDrawableHeight();
    // The same scene drawn twice, without a step between: any difference is the context's.
    d.director()->drawScene();
    std::vector<uint8_t> before = d.surface()->readPixels(0, 0, w, h);
    ASSERT_TRUE(d.surface()->recreateContext());
    d.director()->drawScene();
    std::vector<uint8_t> after = d.surface()->readPixels(0, 0, w, h);
    ASSERT_EQ(before.size(), after.size());
    size_t differ = 0;
    for (size_t i = 0; i < before.size(); i += 4)
        differ += std::abs(before[i] - after[i]) + std::abs(before[i + 1] - after[i + 1]) +
                      std::abs(before[i + 2] - after[i + 2]) >
                  6;
    EXPECT_EQ(differ, 0u) << differ << " of " << before.size() / 4 << " pixels changed";
}
