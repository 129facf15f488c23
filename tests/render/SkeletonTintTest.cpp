// Two-colour tint drawn offscreen: on a texture of black and white texels the slot's dark colour
// shows where the texel is black and its light colour where it is white, both premultiplied with
// the node's opacity; a slot without a dark colour in the same skeleton shows the texture as it
// is, until a timeline keys one. One-colour drawing after it is unchanged.
#include <string>

#include "engine/core/Director.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "render/OffscreenFixture.h"

using namespace engine;
using namespace rendertest;

namespace {

const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";

class SkeletonTintRender : public Offscreen {
protected:
    void TearDown() override {
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
        Offscreen::TearDown();
    }
};

void expectNear(const Px& got, const Px& want, const std::string& what) {
    EXPECT_NEAR(got.r, want.r, 2) << what << " " << got;
    EXPECT_NEAR(got.g, want.g, 2) << what << " " << got;
    EXPECT_NEAR(got.b, want.b, 2) << what << " " << got;
}

}  // namespace

TEST_F(SkeletonTintRender, DarkTexelsTakeTheDarkColourAndWhiteOnesTheLight) {
    const Px kBlack{0, 0, 0, 255}, kYellow{255, 255, 0, 255};
    struct Case {
        const char* name;
        uint8_t opacity;
        bool keyed;  // the animation's first key applied (it gives "second" a yellow dark colour)
        // "swatch" (red light, green dark) over its dark and white texels, then "second" the same.
        Px swatchDark, swatchWhite, secondDark, secondWhite;
    } cases[] = {
        {"setup pose", 255, false, kGreen, kRed, kBlack, kWhite},
        {"half opacity over the blue background",
         128,
         false,
         {0, 128, 127, 255},
         {128, 0, 127, 255},
         {0, 0, 127, 255},
         {128, 128, 255, 255}},
        {"dark colour keyed on a slot without one", 255, true, kGreen, kRed, kYellow, kWhite},
    };
    for (const Case& c : cases) {
        RefPtr<SkeletonAnimation> node =
            SkeletonAnimation::createWithJsonFile(kDir + "tint.json", kDir + "tint.atlas", 1);
        ASSERT_TRUE(node) << c.name;
        if (c.keyed) node->setAnimation(0, "shift", false);
        node->update(0);
        node->setOpacity(c.opacity);
        node->updateDisplayedOpacity(255);
        // Swatch over x 0..32, second over 32..64, both y 16..32; texels: black, black, white, white.
        node->draw(renderer.get(), AffineTransform::translation(0, 16), 0);
        quad(0, 40, 8, 8, Color4B::WHITE);  // a one-colour command after the skeleton
        renderer->render();
        EXPECT_EQ(renderer->getDrawCalls(), 2u) << c.name << ": the skeleton in one batch, the quad in another";
        expectNear(at(8, 24), c.swatchDark, std::string(c.name) + ", swatch dark texel");
        expectNear(at(24, 24), c.swatchWhite, std::string(c.name) + ", swatch white texel");
        expectNear(at(40, 24), c.secondDark, std::string(c.name) + ", second dark texel");
        expectNear(at(56, 24), c.secondWhite, std::string(c.name) + ", second white texel");
        EXPECT_EQ(at(4, 44), kWhite) << c.name;
        EXPECT_EQ(at(32, 8), kBlue) << c.name;
        node.reset();
        AutoreleasePool::getInstance().clear();
    }
}
