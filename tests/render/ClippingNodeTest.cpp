// A clipping node hides its content outside its stencil (or inside it, inverted), with the
// stencil placed in the clipping node's space; a sprite stencil's transparent texels clip nothing
// under an alpha threshold. Drawn offscreen and probed.
#include "engine/render/Texture2D.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/Sprite.h"
#include "render/OffscreenFixture.h"

using namespace rendertest;

namespace {

class ClippingNodeRender : public Offscreen {};

}  // namespace

TEST_F(ClippingNodeRender, HidesContentOutsideItsStencil) {
    // Left texel opaque, right texel transparent.
    const uint8_t shapePx[8] = {255, 255, 255, 255, 0, 0, 0, 0};
    RefPtr<Texture2D> shape = Texture2D::createWithData(shapePx, 2, 1, true);
    shape->setAliasTexParameters();

    struct Case {
        const char* name;
        bool spriteStencil;  // else a solid rectangle over x 0..24 of the clipping node
        float threshold;
        bool inverted;
        float x;  // the clipping node's position
        Px at4, at16, at48;
    } cases[] = {
        {"rectangle", false, 1, false, 8, kBlue, kRed, kBlue},
        {"rectangle inverted", false, 1, true, 8, kRed, kBlue, kRed},
        {"sprite, transparent half does not clip", true, 0.05f, false, 0, kRed, kRed, kBlue},
        {"sprite, inverted", true, 0.05f, true, 0, kBlue, kBlue, kRed},
        {"sprite without threshold: its whole quad clips", true, 1, false, 0, kRed, kRed, kRed},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root(Node::create());
        Node* stencil;
        if (c.spriteStencil) {
            Sprite* s = Sprite::createWithTexture(shape);
            s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
            s->setScale(32, 64);  // 2 x 1 texels over the whole frame
            stencil = s;
        } else {
            DrawNode* d = DrawNode::create();
            d->drawSolidRect({0, 0}, {24, 64}, Color4F(1, 1, 1, 1));
            stencil = d;
        }
        ClippingNode* clip = ClippingNode::create(stencil);
        clip->setAlphaThreshold(c.threshold);
        clip->setInverted(c.inverted);
        clip->setPosition(c.x, 0);
        DrawNode* content = DrawNode::create();
        content->drawSolidRect({-c.x, 0}, {64, 64}, Color4F(1, 0, 0, 1));  // the whole frame
        clip->addChild(content);
        root->addChild(clip);
        DrawNode* after = DrawNode::create();  // outside the clip: drawn anywhere
        after->drawSolidRect({60, 60}, {64, 64}, Color4F(0, 1, 0, 1));
        root->addChild(after);

        root->visit(renderer.get(), AffineTransform::IDENTITY, 0);
        renderer->render();
        EXPECT_EQ(at(4, 32), c.at4) << c.name;
        EXPECT_EQ(at(16, 32), c.at16) << c.name;
        EXPECT_EQ(at(48, 32), c.at48) << c.name;
        EXPECT_EQ(at(62, 62), kGreen) << c.name;
        AutoreleasePool::getInstance().clear();
    }
}
