/*
 * Feeds small property lists, built as strings, to the sprite sheet parser and checks the frames,
 * the sheet fields or the error text that come back. The helpers wrap a frames fragment and an
 * optional metadata fragment in the outer elements, so a case spells out only what differs. Good
 * sheets go through parseOk, which reports a parse error but still returns the data. Bad sheets
 * call parseData directly, since there the message is the result under test.
 */
#include <gtest/gtest.h>

#include "engine/resource/SpriteSheetParser.h"

using namespace engine;

namespace {

// The metadata goes after the frames inside the root dictionary; an empty string leaves the key
// out altogether.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<plist><dict><key>frames</key><dict>" + frames + "</dict>" + metadata + "</dict></plist>";
}

std::string meta(int format, const std::string& texture = "items.pvr.ccz") {
    return "<key>metadata</key><dict><key>format</key><integer>" + std::to_string(format) +
           "</integer><key>textureFileName</key><string>" + texture +
           "</string><key>size</key><string>{256,128}</string></dict>";
}

// EXPECT does not stop the test, so after a failed parse the caller gets whatever is in d and must
// check the frame count before indexing.
SpriteSheetData parseOk(const std::string& xml) {
    SpriteSheetData d;
    std::string error;
    EXPECT_TRUE(SpriteSheetParser::parseData(xml.data(), xml.size(), d, error)) << error;
    return d;
}

}  // namespace

// The cases describe one and the same frame with different keys, so a single set of expectations
// serves them; just the rotation and the number of aliases vary.
TEST(SpriteSheetParser, ReadsFormatsZeroToThree) {
    const std::string f2 = R"(<key>coin_01.png</key><dict>
      <key>frame</key><string>{{2,2},{28,30}}</string>
      <key>offset</key><string>{1,-1}</string>
      <key>rotated</key><true/>
      <key>sourceColorRect</key><string>{{3,2},{28,30}}</string>
      <key>sourceSize</key><string>{32,32}</string></dict>)";
    const std::string f3 = R"(<key>coin_01.png</key><dict>
      <key>aliases</key><array><string>coin_alias.png</string></array>
      <key>spriteOffset</key><string>{1, -1}</string>
      <key>spriteSize</key><string>{28,30}</string>
      <key>spriteSourceSize</key><string>{32,32}</string>
      <key>textureRect</key><string>{{2, 2}, {28, 30}}</string>
      <key>textureRotated</key><true/></dict>)";
    // This form carries no rotation key, so the frame must read as not rotated. The original width
    // is written as -32 and must come out as 32.
    const std::string f0 = R"(<key>coin_01.png</key><dict>
      <key>x</key><integer>2</integer><key>y</key><integer>2</integer>
      <key>width</key><integer>28</integer><key>height</key><integer>30</integer>
      <key>offsetX</key><real>1</real><key>offsetY</key><real>-1</real>
      <key>originalWidth</key><integer>-32</integer><key>originalHeight</key><integer>32</integer></dict>)";
    struct Case {
        const char* name;
        std::string xml;
        bool rotated;
        size_t aliases;
    } cases[] = {
        {"format 2", sheet(f2, meta(2)), true, 0},
        {"format 3", sheet(f3, meta(3)), true, 1},
        {"format 0", sheet(f0, meta(0)), false, 0},
        {"no metadata is format 0", sheet(f0, ""), false, 0},
    };
    for (const auto& c : cases) {
        SpriteSheetData d = parseOk(c.xml);
        // The ASSERT guards the d.frames[0] below, which would be out of range if the parse had
        // failed.
        ASSERT_EQ(d.frames.size(), 1u) << c.name;
        const SpriteSheetFrame& f = d.frames[0];
        EXPECT_EQ(f.name, "coin_01.png");
        EXPECT_EQ(f.rect, Rect(2, 2, 28, 30)) << c.name;
        EXPECT_EQ(f.offset, Vec2(1, -1)) << c.name;
        EXPECT_EQ(f.originalSize, Size(32, 32)) << c.name;
        EXPECT_EQ(f.rotated, c.rotated) << c.name;
        EXPECT_EQ(f.aliases.size(), c.aliases) << c.name;
    }
    // The sheet's own fields are checked once, apart from the frames: format, texture name and
    // texture size come from the metadata.
    SpriteSheetData d = parseOk(sheet(f2, meta(2)));
    EXPECT_EQ(d.format, 2);
    EXPECT_EQ(d.textureFileName, "items.pvr.ccz");
    EXPECT_EQ(d.textureSize, Size(256, 128));
}

TEST(SpriteSheetParser, StringFormsAllowSpacesSignsAndFractions) {
    Rect r;
    Vec2 v;
    EXPECT_TRUE(SpriteSheetParser::parseRect("{{252, 1},{251.5, 181}}", r));
    EXPECT_EQ(r, Rect(252, 1, 251.5f, 181));
    EXPECT_TRUE(SpriteSheetParser::parseVec2("{ -0.5 , 3 }", v));
    EXPECT_EQ(v, Vec2(-0.5f, 3));
    // The OR means that neither parser may accept the text. The list covers a wrong count, wrong
    // nesting, letters, empty text, a missing number, a trailing comma, a non-number and a value
    // far out of range.
    for (const char* bad : {"{1,2,3}", "{{1,2},{3}}", "{a,b}", "", "{1,,2}", "{1,2},", "{nan,1}", "{1e30,1}"})
        EXPECT_FALSE(SpriteSheetParser::parseVec2(bad, v) || SpriteSheetParser::parseRect(bad, r)) << bad;
}

TEST(SpriteSheetParser, BadSheetsSayWhichFrameAndWhat) {
    // A complete frame, so that the case with format 4 can fail on its format alone.
    const std::string good =
        "<key>a.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string>"
        "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>";
    // Where a frame is at fault the message must quote its name. Frame d.png lacks both offset and
    // sourceSize, and the offset is the one reported.
    struct Case {
        std::string xml;
        const char* expect;
    } cases[] = {
        {sheet(good, meta(4)), "unsupported format 4"},
        {"<plist><dict><key>metadata</key><dict/></dict></plist>", "no <dict> of frames"},
        {sheet("<key>b.png</key><string>x</string>", meta(2)), "frame \"b.png\" is not a <dict>"},
        {sheet("<key>c.png</key><dict><key>frame</key><string>{{0,0},{1}}</string>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>",
               meta(2)),
         "frame \"c.png\": bad frame \"{{0,0},{1}}\""},
        {sheet("<key>d.png</key><dict><key>frame</key><string>{{0,0},{1,1}}</string></dict>", meta(2)),
         "frame \"d.png\": no offset"},
        {sheet("<key>e.png</key><dict><key>frame</key><string>{{0,0},{-4,1}}</string>"
               "<key>offset</key><string>{0,0}</string><key>sourceSize</key><string>{1,1}</string></dict>",
               meta(2)),
         "frame \"e.png\": negative rect"},
        {"<plist><array/></plist>", "the root is not a <dict>"},
        {"<plist><dict>", "line 1:"},
    };
    for (const auto& c : cases) {
        SpriteSheetData d;
        std::string error;
        EXPECT_FALSE(SpriteSheetParser::parseData(c.xml.data(), c.xml.size(), d, error)) << c.xml;
        // Matching a part of the message leaves the wording around it free to change.
        EXPECT_NE(error.find(c.expect), std::string::npos) << "got: " << error;
        // A refused sheet leaves no frames behind, even when a good one stood in it.
        EXPECT_TRUE(d.frames.empty());
    }
}
