// A progress timer shows the part of its sprite its percentage asks for: a bar filling from the
// bottom up, a pie swept clockwise from twelve o'clock. Drawn offscreen and probed.
#include <vector>

#include "engine/render/Texture2D.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"
#include "render/OffscreenFixture.h"

using namespace rendertest;

namespace {
class ProgressTimerRender : public Offscreen {};
}  // namespace

// The four probes sit at the centres of the frame's quadrants, so a half bar or a quarter pie
// covers whole probes and no edge runs through one.
TEST_F(ProgressTimerRender, ShowsTheRequestedPart) {
    std::vector<uint8_t> red(64 * 64 * 4);
    // Green and blue stay zero from the vector's initialisation, giving opaque red: a shown part
    // reads red, a hidden one the blue clear colour.
    for (size_t i = 0; i < red.size(); i += 4) red[i] = red[i + 3] = 255;
    RefPtr<Texture2D> tex = Texture2D::createWithData(red.data(), 64, 64, true);

    struct Case {
        const char* name;
        ProgressTimer::Type type;
        // For a bar, midpoint is where filling starts and rate the axis it grows along: {0, 0}
        // with {0, 1} at 50 percent fills y 0 to 32.
        Vec2 midpoint, rate;
        float percent;
        // Reversed, 75 percent sweeps anticlockwise from twelve o'clock and leaves just the top
        // right quadrant empty.
        bool reverse;
        Px bottomLeft, bottomRight, topLeft, topRight;
    } cases[] = {
        {"bar from the bottom up", ProgressTimer::Type::BAR, {0, 0}, {0, 1}, 50, false, kRed, kRed, kBlue, kBlue},
        {"bar from the left", ProgressTimer::Type::BAR, {0, 0}, {1, 0}, 50, false, kRed, kBlue, kRed, kBlue},
        {"radial quarter", ProgressTimer::Type::RADIAL, {0.5f, 0.5f}, {1, 1}, 25, false, kBlue, kBlue, kBlue, kRed},
        {"radial three quarters reversed",
         ProgressTimer::Type::RADIAL,
         {0.5f, 0.5f},
         {1, 1},
         75,
         true,
         kRed,
         kRed,
         kRed,
         kBlue},
        {"empty", ProgressTimer::Type::BAR, {0, 0}, {0, 1}, 0, false, kBlue, kBlue, kBlue, kBlue},
    };
    for (const Case& c : cases) {
        ProgressTimer* p = ProgressTimer::create(Sprite::createWithTexture(tex));
        p->setType(c.type);
        p->setMidpoint(c.midpoint);
        p->setBarChangeRate(c.rate);
        p->setReverseDirection(c.reverse);
        p->setPercentage(c.percent);
        // Centres the 64 x 64 sprite so that it covers the frame.
        p->setPosition(32, 32);
        p->visit(renderer.get(), AffineTransform::IDENTITY, 0);
        renderer->render();
        EXPECT_EQ(at(16, 16), c.bottomLeft) << c.name;
        EXPECT_EQ(at(48, 16), c.bottomRight) << c.name;
        EXPECT_EQ(at(16, 48), c.topLeft) << c.name;
        EXPECT_EQ(at(48, 48), c.topRight) << c.name;
        // Releases this case's timer and sprite once drawn; tex survives through its RefPtr.
        AutoreleasePool::getInstance().clear();
    }
}
