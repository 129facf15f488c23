// Labels: BMFont layout (offsets, kerning, lines, alignment) and drawing; TTF text rendered into
// a texture with its colour and outline.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "OffscreenFixture.h"
#include "engine/base/Log.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/Node.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace rendertest;

namespace {

// The two-digit font of our .fnt notes: '0' and '1', kerning 1 -> 0 of -1. The page is white.
const char* kDigits =
    "info face=\"Digits Bold\" size=24 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=1 aa=1 "
    "padding=0,0,0,0 spacing=1,1 outline=0\r\n"
    "common lineHeight=28 base=22 scaleW=128 scaleH=64 pages=1 packed=0\r\n"
    "page id=0 file=\"digits_0.png\"\r\n"
    "chars count=3\r\n"
    "char id=48 x=0 y=0 width=14 height=18 xoffset=1 yoffset=4 xadvance=15 page=0 chnl=15\r\n"
    "char id=49 x=15 y=0 width=9 height=18 xoffset=3 yoffset=4 xadvance=15 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=8 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=49 second=48 amount=-1\r\n";

// Writes the .fnt text and its page image side by side, because a page line names its file
// relative to the font's folder. The folder object is static, so it outlives the call and the
// returned path can still be loaded by the caller.
std::string writeDigitsFont() {
    // A folder of this process's own: two runs of the suite at once must not share the files.
    static testsupport::TempDir fontDir;
    std::string dir = fontDir.path();
    std::ofstream(dir + "digits.fnt", std::ios::binary) << kDigits;
    // The size matches scaleW and scaleH in kDigits. Solid white makes a glyph's pixels come out
    // as exactly the text colour, wherever on the page its rectangle lies.
    SDL_Surface* page = SDL_CreateRGBSurfaceWithFormat(0, 128, 64, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(page, nullptr, SDL_MapRGBA(page->format, 255, 255, 255, 255));
    IMG_SavePNG(page, (dir + "digits_0.png").c_str());
    SDL_FreeSurface(page);
    return dir + "digits.fnt";
}

// A glyph owns four consecutive vertices, so glyph 2 starts at index 8. The first of the four is
// the bottom-left corner, which gives the quad's left edge here.
float quadX(const Label* l, size_t glyph) { return l->getGlyphQuads()[glyph * 4].vertices.x; }

const char* kTTF = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

}  // namespace

// Each text breaks one thing: a number that does not parse, no page line, a char on page 3 when
// just page 0 exists, and no common line. The error has to name both the file and the reason.
TEST(BMFont, RejectsBrokenFilesWithTheLine) {
    struct Case {
        const char* text;
        const char* why;
    } cases[] = {
        {"info face=\"x\"\ncommon lineHeight=abc base=1\npage id=0 file=\"a.png\"\n", "line 2"},
        {"common lineHeight=10 base=8\n", "no page"},
        {"common lineHeight=10 base=8\npage id=0 file=\"a.png\"\nchar id=65 x=0 y=0 width=5 height=5 page=3\n", "page"},
        {"page id=0 file=\"a.png\"\n", "no common"},
    };
    for (const Case& c : cases) {
        RefPtr<BMFontConfiguration> cfg = createAutoreleased<BMFontConfiguration>();
        EXPECT_FALSE(cfg->initWithString(c.text, "bad.fnt", "/fonts")) << c.text;
        EXPECT_NE(cfg->getError().find("bad.fnt"), std::string::npos);
        EXPECT_NE(cfg->getError().find(c.why), std::string::npos) << cfg->getError();
    }
    RefPtr<BMFontConfiguration> ok = createAutoreleased<BMFontConfiguration>();
    ASSERT_TRUE(ok->initWithString(kDigits, "digits.fnt", "/fonts"));
    EXPECT_EQ(ok->getFace(), "Digits Bold");
    // The folder passed to initWithString is put in front of the file name from the page line.
    EXPECT_EQ(ok->getPages()[0], "/fonts/digits_0.png");
    EXPECT_EQ(ok->getGlyphCount(), 3u);
    // Kerning depends on order: first is '1' (49), second is '0' (48).
    EXPECT_EQ(ok->getKerning(49, 48), -1);
}

class LabelRender : public Offscreen {};

TEST_F(LabelRender, BMFontGlyphsFollowOffsetsKerningLinesAndAlignment) {
    std::string fnt = writeDigitsFont();
    Label* l = Label::createWithBMFont(fnt, "10");
    ASSERT_TRUE(l);
    RefPtr<Label> keep = l;
    // '1' at 0 + 3; '0' at 15 - 1 (kerning) + 1; width 15 - 1 + 15; one line of 28.
    EXPECT_FLOAT_EQ(quadX(l, 0), 3);
    EXPECT_FLOAT_EQ(quadX(l, 1), 15);
    EXPECT_EQ(l->getContentSize(), Size(29, 28));
    // With yoffset 4 and height 18 the glyph ends 22 below the line's top, so its bottom edge is
    // at 28 - 22 = 6.
    EXPECT_FLOAT_EQ(l->getGlyphQuads()[0].vertices.y, 28 - (4 + 18));  // y up from the block's bottom

    struct Case {
        TextHAlignment align;
        // The second line, a lone '1', advances 15 in a block 29 wide. That leaves 14 spare: none
        // goes before it on the left, 7 when centred, 14 on the right, each plus the glyph's
        // xoffset of 3.
        float secondLineX;
    } cases[] = {
        {TextHAlignment::LEFT, 3},
        {TextHAlignment::CENTER, 7 + 3},
        {TextHAlignment::RIGHT, 14 + 3},
    };
    for (const Case& c : cases) {
        l->setAlignment(c.align);
        l->setString("10\n1");
        EXPECT_EQ(l->getContentSize(), Size(29, 56));
        EXPECT_EQ(l->getLineCount(), 2u);
        // The line break gets no quad, so the '1' after it is glyph 2.
        EXPECT_FLOAT_EQ(quadX(l, 2), c.secondLineX);
        EXPECT_FLOAT_EQ(l->getGlyphQuads()[8].vertices.y, 56 - (28 + 4 + 18));
    }

    // Word wrap at a maximum line width: "10 10 10" fits two words per 60-point line.
    l->setAlignment(TextHAlignment::LEFT);
    // Two words take 29 + 8 + 29 = 66 and fit in 70; a third would bring the line to 103, so it
    // wraps.
    l->setMaxLineWidth(70);
    l->setString("10 10 10");
    EXPECT_EQ(l->getLineCount(), 2u);

    // Drawn: the glyph rect shows the page's white, tinted by the text colour.
    l->setMaxLineWidth(0);
    l->setString("0");
    l->setTextColor(Color4B(0, 255, 0, 255));
    // Anchoring at the bottom-left makes the position the block's corner, so layout numbers add
    // straight onto 10.
    l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    l->setPosition(10, 10);
    l->visit(renderer.get(), AffineTransform::IDENTITY, 0);
    renderer->render();
    EXPECT_EQ(at(10 + 1 + 7, 10 + 6 + 9), kGreen);  // middle of the '0' quad
    // Inside the label's 28-high block, but left of the glyph quad, which starts at x 11, and
    // above its top at y 34.
    EXPECT_EQ(at(10, 10 + 27), kBlue);
}

TEST_F(LabelRender, TTFTextIsRenderedInItsColourWithAnOutline) {
    Label* l = Label::createWithTTF("HH", kTTF, 32);
    ASSERT_TRUE(l) << "needs fonts-dejavu-core";
    RefPtr<Label> keep = l;
    Size one = l->getContentSize();
    // Loose bounds, since the exact size depends on the font's own metrics.
    EXPECT_GT(one.width, 20);
    EXPECT_GT(one.height, 30);
    l->setString("HH\nHH");
    EXPECT_NEAR(l->getContentSize().height, one.height * 2, 1);
    l->setString("HH");

    l->setTextColor(Color4B(255, 0, 0, 255));
    l->enableOutline(Color4B(0, 255, 0, 255), 3);
    // An outline of 3 widens the text on both sides, hence 6.
    EXPECT_NEAR(l->getContentSize().width, one.width + 6, 1);
    l->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    l->setPosition(0, 0);
    l->visit(renderer.get(), AffineTransform::IDENTITY, 0);
    renderer->render();
    std::vector<uint8_t> px = surface->readPixels(0, 0, W, H);
    int red = 0, green = 0;
    // Glyph positions are not known exactly, so pixels are counted over the whole frame. The
    // thresholds leave out blended edge pixels and the blue background.
    for (size_t i = 0; i < px.size(); i += 4) {
        red += px[i] > 200 && px[i + 1] < 60 && px[i + 2] < 60;
        green += px[i + 1] > 200 && px[i] < 60 && px[i + 2] < 60;
    }
    EXPECT_GT(red, 50);    // the glyph bodies
    EXPECT_GT(green, 50);  // the outline around them
}

// Each failed creation must return null and log exactly one line naming the font file.
TEST(LabelFiles, MissingFontsFailWithALine) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
    EXPECT_EQ(Label::createWithBMFont("fonts/none.fnt", "x"), nullptr);
    // The sink captures the local vector by reference, so it is removed before the ASSERT below,
    // which can leave the test early.
    setLogSink(nullptr);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("fonts/none.ttf"), std::string::npos);
    EXPECT_NE(lines[1].find("fonts/none.fnt"), std::string::npos);
}
