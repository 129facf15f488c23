// Sprites on the offscreen context: where the quad lands (trimmed, rotated, flipped frames),
// colour and opacity, culling and batching.
#include <cstdlib>
#include <string>
#include <vector>

#include "OffscreenFixture.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/render/null/NullBackend.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"

using namespace engine;
using namespace rendertest;

namespace {

RefPtr<Texture2D> solid(uint8_t r, uint8_t g, uint8_t b, int w = 8, int h = 8) {
    std::vector<uint8_t> px;
    for (int i = 0; i < w * h; ++i) px.insert(px.end(), {r, g, b, 255});
    RefPtr<Texture2D> t = Texture2D::createWithData(px.data(), w, h, true);
    t->setAliasTexParameters();
    return t;
}

}  // namespace

class SpriteRender : public Offscreen {
protected:
    void frame(Node* root) {
        root->visit(renderer.get(), AffineTransform::IDENTITY, 0);
        renderer->render();
    }
};

TEST_F(SpriteRender, ColourAndOpacityShowWhereTheSpriteIs) {
    struct Case {
        const char* name;
        Color3B tex;
        Color3B color;
        uint8_t opacity;
        Px expect;
    } cases[] = {
        {"texture colour", {255, 0, 0}, Color3B::WHITE, 255, kRed},
        {"tinted", {255, 255, 255}, Color3B::GREEN, 255, kGreen},
        {"half opacity over blue", {255, 0, 0}, Color3B::WHITE, 128, {128, 0, 127, 255}},
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::createWithTexture(solid(c.tex.r, c.tex.g, c.tex.b));
        ASSERT_TRUE(s);
        s->setPosition(20, 20);  // centred: covers 16..24
        s->setColor(c.color);
        s->setOpacity(c.opacity);
        root->addChild(s);
        frame(root);
        Px p = at(20, 20);
        EXPECT_NEAR(p.r, c.expect.r, 2) << c.name;
        EXPECT_NEAR(p.g, c.expect.g, 2) << c.name;
        EXPECT_NEAR(p.b, c.expect.b, 2) << c.name;
        EXPECT_EQ(at(40, 40), kBlue) << c.name;
        EXPECT_EQ(at(10, 20), kBlue) << c.name;
    }
}

TEST_F(SpriteRender, TrimmedRotatedFrameLandsAtItsOffsetAndFlipsMirrorIt) {
    // The picture is 4 x 2: left half red, right half green. The sheet stores it turned 90 degrees
    // clockwise in a 2 x 4 region, so the region's top two rows hold the picture's left half.
    std::vector<uint8_t> sheet;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 2; ++x) {
            if (y < 2) sheet.insert(sheet.end(), {255, 0, 0, 255});
            else sheet.insert(sheet.end(), {0, 255, 0, 255});
        }
    RefPtr<Texture2D> tex = Texture2D::createWithData(sheet.data(), 2, 4, true);
    tex->setAliasTexParameters();
    // Untrimmed 8 x 6; the trimmed picture's centre sits 1 right and 1 down from the original's.
    SpriteFrame* f = SpriteFrame::create(tex, Rect(0, 0, 4, 2), true, Vec2(1, -1), Size(8, 6));
    struct Case {
        bool flipX;
        float quadX;
        Px left, right;
    } cases[] = {
        {false, 3, kRed, kGreen},  // (8 - 4) / 2 + 1
        {true, 1, kGreen, kRed},   // the offset mirrors too
    };
    for (const Case& c : cases) {
        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::createWithSpriteFrame(f);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->getContentSize(), Size(8, 6));
        s->setFlippedX(c.flipX);
        EXPECT_EQ(s->getQuad()[0].vertices, Vec2(c.quadX, 1));  // (6 - 2) / 2 - 1
        EXPECT_EQ(s->getQuad()[3].vertices, Vec2(c.quadX + 4, 3));
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        s->setPosition(10, 10);
        s->setScale(4);  // quad in world: x 10 + 4 * quadX .. + 16, y 14 .. 22
        root->addChild(s);
        frame(root);
        float x0 = 10 + 4 * c.quadX;
        EXPECT_EQ(at(int(x0 + 4), 18), c.left) << "flip " << c.flipX;
        EXPECT_EQ(at(int(x0 + 12), 18), c.right) << "flip " << c.flipX;
        EXPECT_EQ(at(int(x0 + 4), 12), kBlue);  // inside the content size, outside the trimmed quad
        EXPECT_EQ(at(int(x0 + 4), 24), kBlue);
    }
}

// The art tool stores frames turned a quarter clockwise where that packs tighter. Frames of the
// baked sheets (an opaque RGB565 sky, kept 16-bit in GL, and a soft-edged RGBA8888 button) drawn
// through the frame cache at 1:1 show their picture upright: each pixel of a 64 x 64 window in the
// middle of the frame is the texel the sheet's convention puts there, read from the decoded file.
TEST_F(SpriteRender, TurnedFramesOfTheBakedSheetsDrawUpright) {
    // The UI sheet's turned frame is whichever the packer turned (it changes with the art): the
    // first turned frame large enough for the window.
    struct Case {
        const char* plist;
        const char* frame;
        PixelFormat format;
    } cases[] = {
        {"backgrounds/level3_res.plist", "l3_bg.jpg", PixelFormat::RGB565},
        {"game_ui/game_ui.plist", nullptr, PixelFormat::RGBA8888},
    };
    RefPtr<TextureCache> textures(new TextureCache());
    textures->release();
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->setTextureCache(textures.get());
    for (const Case& c : cases) {
        ASSERT_TRUE(frames->addSpriteFramesWithFile(c.plist));
        std::string name = c.frame ? c.frame : "";
        if (name.empty()) {
            std::vector<uint8_t> bytes;
            ASSERT_TRUE(FileUtils::readFile(FileUtils::getInstance()->fullPathForFilename(c.plist), bytes));
            SpriteSheetData sheet;
            std::string error;
            ASSERT_TRUE(
                SpriteSheetParser::parseData(reinterpret_cast<const char*>(bytes.data()), bytes.size(), sheet, error));
            for (const SpriteSheetFrame& sf : sheet.frames) {
                SpriteFrame* candidate = frames->getSpriteFrameByName(sf.name);
                if (candidate && candidate->isRotated() && candidate->getRectInPixels().size.width >= W &&
                    candidate->getRectInPixels().size.height >= H) {
                    name = sf.name;
                    break;
                }
            }
            ASSERT_FALSE(name.empty()) << "no turned frame of at least " << W << " x " << H << " in " << c.plist;
        }
        SCOPED_TRACE(name);
        SpriteFrame* f = frames->getSpriteFrameByName(name);
        ASSERT_TRUE(f);
        EXPECT_TRUE(f->isRotated());
        // a 16-bit sheet stays 16-bit in texture memory
        EXPECT_EQ(f->getTexture()->getPixelFormat(), c.format);
        EXPECT_EQ(f->getTexture()->getBytes(), size_t(f->getTexture()->getPixelsWide()) *
                                                   size_t(f->getTexture()->getPixelsHigh()) *
                                                   size_t(bytesPerPixel(c.format)));
        // the texture as the file holds it (premultiplied RGBA, top row first)
        Image tex;
        std::vector<uint8_t> plistBytes;
        ASSERT_TRUE(FileUtils::readFile(FileUtils::getInstance()->fullPathForFilename(c.plist), plistBytes));
        SpriteSheetData sheet;
        std::string error;
        ASSERT_TRUE(SpriteSheetParser::parseData(reinterpret_cast<const char*>(plistBytes.data()), plistBytes.size(),
                                                 sheet, error))
            << error;
        ASSERT_TRUE(tex.initWithImageFile(FileUtils::dirname(c.plist) + sheet.textureFileName));
        const Rect r = f->getRectInPixels();
        const int w = int(r.size.width), h = int(r.size.height), rx = int(r.origin.x), ry = int(r.origin.y);
        ASSERT_GE(w, W);
        ASSERT_GE(h, H);

        RefPtr<Node> root = Node::create();
        Sprite* s = Sprite::createWithSpriteFrame(f);
        ASSERT_TRUE(s);
        s->getTexture()->setAliasTexParameters();
        s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        // picture pixel (u, v from the top) lands on design pixel (x, y up) with u = u0 + x,
        // v = h - 1 - (v0 + y): the window starts u0, v0 into the trimmed picture
        const int u0 = w / 2 - W / 2, v0 = h / 2 - H / 2;
        Vec2 q0 = s->getQuad()[0].vertices;
        s->setPosition(-(q0.x + float(u0)), -(q0.y + float(v0)));
        root->addChild(s);
        frame(root);
        auto pixels = surface->readPixels(0, 0, W, H);  // top row first
        int wrong = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                int u = u0 + x, v = h - 1 - (v0 + y);
                int tx = f->isRotated() ? rx + (h - 1 - v) : rx + u, ty = f->isRotated() ? ry + u : ry + v;
                const uint8_t* t = tex.getData() + (size_t(ty) * tex.getWidth() + tx) * 4;
                const uint8_t* p = pixels.data() + (size_t(H - 1 - y) * W + x) * 4;
                // premultiplied texel over the blue ground
                int want[3] = {t[0], t[1], t[2] + (255 - t[3])};
                for (int k = 0; k < 3; ++k) wrong += std::abs(int(p[k]) - want[k]) > 2;
            }
        EXPECT_EQ(wrong, 0) << "of " << W * H * 3 << " channels";
        frames->removeSpriteFramesFromFile(c.plist);
    }
    frames->setTextureCache(nullptr);
}

TEST_F(SpriteRender, FiveThousandSpritesOfOneTextureAreOneDrawCallOnBothBackends) {
    RefPtr<Texture2D> sheet = solid(255, 255, 255, 64, 64);
    RefPtr<Node> root = Node::create();
    for (int i = 0; i < 5000; ++i) {
        Sprite* s = Sprite::createWithTexture(sheet, Rect(float(i % 8) * 8, 0, 8, 8));
        s->setPosition(float(i % 64), float(i % 61));
        root->addChild(s);
    }
    frame(root);
    EXPECT_EQ(renderer->getCommandCount(), 5000u);
    EXPECT_EQ(gl->getDrawCalls(), 1u);

    Renderer null;
    null.setViewport(Size(W, H), Rect(0, 0, W, H), Rect(0, 0, W, H));
    root->visit(&null, AffineTransform::IDENTITY, 0);
    null.render();
    EXPECT_EQ(null.getDrawCalls(), 1u);
    EXPECT_EQ(static_cast<NullBackend*>(null.getBackend())->getDrawCalls(), 1u);
}

TEST(SpriteCulling, SpritesOutsideTheVisibleRectSubmitNothing) {
    RefPtr<Texture2D> tex = solid(255, 255, 255);
    Renderer r;
    r.setViewport(Size(100, 100), Rect(0, 0, 100, 100), Rect(0, 0, 100, 100));
    RefPtr<Node> root = Node::create();
    struct Case {
        Vec2 pos;
        bool drawn;
    } cases[] = {
        {{50, 50}, true},   {{103, 50}, true},  // overlaps the right edge
        {{105, 50}, false}, {{50, -5}, false}, {{-20, 120}, false},
    };
    for (const Case& c : cases) {
        root->removeAllChildren();
        Sprite* s = Sprite::createWithTexture(tex);  // 8 x 8, centred
        s->setPosition(c.pos);
        root->addChild(s);
        root->visit(&r, AffineTransform::IDENTITY, 0);
        EXPECT_EQ(r.getQueuedCommandCount(), c.drawn ? 1u : 0u) << c.pos.x << "," << c.pos.y;
        EXPECT_EQ(s->isInsideBounds(), c.drawn);
        r.clear();
    }
}

TEST(SpriteFiles, MissingPicturesGiveNullAndALineNamingThem) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Sprite::create("pictures/none.png"), nullptr);
    EXPECT_EQ(Sprite::createWithSpriteFrameName("none_frame.png"), nullptr);
    EXPECT_EQ(Sprite::createWithTexture(nullptr), nullptr);
    setLogSink(nullptr);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_NE(lines[0].find("pictures/none.png"), std::string::npos);
    EXPECT_NE(lines.back().find("none_frame.png"), std::string::npos);
}
