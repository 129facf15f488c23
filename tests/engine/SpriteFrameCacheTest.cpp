/*
 * Loads hand-written sprite sheets and checks the frames they yield, the removal of one sheet
 * among several, and the log lines of refused input. The fixture writes sheets and textures to a
 * temporary resource root, then joins a new TextureCache to the SpriteFrameCache singleton. A
 * sheet's texture therefore lands in a cache the test can query and empty by itself. Log lines are
 * compared in full, so a changed wording or an extra line fails a test.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/scene/SpriteFrameCache.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "unit/PvrFixtures.h"

using namespace engine;
using namespace fixtures;

namespace {

// One frame entry with the keys of a format 2 sheet. The arguments go into the XML unescaped, so
// they must not hold markup characters. For a rotated frame, rect still gives the unrotated width
// and height.
std::string frame2(const char* name, const char* rect, bool rotated, const char* offset, const char* source) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>" + offset + "</string><key>rotated</key>" +
           (rotated ? "<true/>" : "<false/>") + "<key>sourceSize</key><string>" + source + "</string></dict>";
}

// Metadata lands beside the frames dictionary, not inside it, so the argument must be a complete
// key and dictionary pair.
std::string sheet(const std::string& frames, const std::string& metadata) {
    return "<plist><dict><key>frames</key><dict>" + frames + "</dict>" + metadata + "</dict></plist>";
}

class SpriteFrameCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Four bytes per pixel, so 64 x 32 needs 8192 bytes. The sheet's rectangles are measured
        // against this size.
        testsupport::writeFile(dir / "ui/items.pvr.ccz", ccz(pvr3(64, 32, Bytes(64 * 32 * 4, 255))));
        // The coin ends exactly on the texture's edge (2 + 30 = 32), which must still count as
        // inside. "outside.png" starts at x = 60 and is 10 wide, so it would end at 70, past the
        // width of 64.
        testsupport::writeFile(dir / "ui/items.plist",
                               sheet(frame2("coin.png", "{{2,2},{28,30}}", false, "{1,-1}", "{32,32}") +
                                         frame2("sword.png", "{{40,0},{10,20}}", true, "{0.5,0}", "{12,20}") +
                                         frame2("outside.png", "{{60,0},{10,10}}", false, "{0,0}", "{10,10}"),
                                     "<key>metadata</key><dict><key>format</key><integer>2</integer>"
                                     "<key>textureFileName</key><string>items.pvr.ccz</string></dict>"));
        // Has the same base name as its sheet, which is the only lead to it because that sheet
        // names no texture.
        testsupport::writeFile(dir / "fx/sparks.pvr.ccz", ccz(pvr3(16, 16, Bytes(16 * 16 * 4, 255))));
        testsupport::writeFile(dir / "fx/sparks.plist",  // format 3 with an alias, no textureFileName
                               sheet("<key>spark_01.png</key><dict><key>aliases</key><array><string>spark.png</string>"
                                     "</array><key>spriteOffset</key><string>{0,0}</string><key>spriteSize</key>"
                                     "<string>{8,8}</string><key>spriteSourceSize</key><string>{8,8}</string>"
                                     "<key>textureRect</key><string>{{0,0},{8,8}}</string><key>textureRotated</key>"
                                     "<false/></dict>",
                                     "<key>metadata</key><dict><key>format</key><integer>3</integer></dict>"));
        // The sheet itself is well formed and only its texture is absent, so a refusal can come
        // from nothing else.
        testsupport::writeFile(dir / "lost.plist", sheet("",
                                                         "<key>metadata</key><dict><key>format</key><integer>2"
                                                         "</integer><key>textureFileName</key><string>gone.png"
                                                         "</string></dict>"));
        // Must be set before a sheet is loaded, because the tests name their files relative to
        // this root.
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        textures = new TextureCache();
        frames = SpriteFrameCache::getInstance();
        frames->setTextureCache(textures);
    }
    void TearDown() override {
        // The frame cache goes before the texture cache it was given, and the file root goes last.
        // The next test then starts with new singletons.
        SpriteFrameCache::destroyInstance();
        textures->release();
        AutoreleasePool::getInstance().clear();
        FileUtils::destroyInstance();
    }
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    TextureCache* textures = nullptr;
    SpriteFrameCache* frames = nullptr;
};

}  // namespace

TEST_F(SpriteFrameCacheTest, FramesKeepRectRotationOffsetAndSourceSize) {
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/items.plist")) << log.all();
    // The sheet names just "items.pvr.ccz". The key has the "ui/" prefix because that name is
    // resolved against the sheet's own folder.
    Texture2D* tex = textures->getTextureForKey("ui/items.pvr.ccz");
    ASSERT_NE(tex, nullptr);

    SpriteFrame* coin = frames->getSpriteFrameByName("coin.png");
    ASSERT_NE(coin, nullptr);
    EXPECT_EQ(coin->getTexture(), tex);
    EXPECT_EQ(coin->getRectInPixels(), Rect(2, 2, 28, 30));
    EXPECT_FALSE(coin->isRotated());
    EXPECT_EQ(coin->getOffsetInPixels(), Vec2(1, -1));
    EXPECT_EQ(coin->getOriginalSizeInPixels(), Size(32, 32));

    SpriteFrame* sword = frames->getSpriteFrameByName("sword.png");
    ASSERT_NE(sword, nullptr);
    EXPECT_TRUE(sword->isRotated());  // occupies 20 x 10 at (40, 0): inside the 64 x 32 texture
    EXPECT_EQ(sword->getRectInPixels(), Rect(40, 0, 10, 20));
    EXPECT_EQ(sword->getOffsetInPixels(), Vec2(0.5f, 0));

    // A bad frame costs only itself: the sheet still loads and the other two frames stay usable.
    EXPECT_EQ(frames->getSpriteFrameByName("outside.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_EQ(log.lines[0], "sheet: \"ui/items.plist\": frame \"outside.png\" lies outside its 64x32 texture; skipped");
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsOnlyItsFrames) {
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/items.plist"));
    ASSERT_TRUE(frames->addSpriteFramesWithFile("fx/sparks.plist")) << log.all();  // texture found beside it
    // An alias leads to the same frame object. Two null results would also compare equal, so the
    // next line rules that out.
    EXPECT_EQ(frames->getSpriteFrameByName("spark.png"), frames->getSpriteFrameByName("spark_01.png"));
    EXPECT_NE(frames->getSpriteFrameByName("spark.png"), nullptr);
    EXPECT_TRUE(frames->addSpriteFramesWithFile("ui/items.plist"));  // already loaded: nothing changes
    // Four names: coin, sword, spark_01 and its alias spark. The skipped frame is not counted, and
    // the repeated load adds nothing.
    EXPECT_EQ(frames->getSpriteFrameCount(), 4u);

    frames->removeSpriteFramesFromFile("ui/items.plist");
    EXPECT_EQ(frames->getSpriteFrameByName("coin.png"), nullptr);
    EXPECT_EQ(frames->getSpriteFrameByName("sword.png"), nullptr);
    EXPECT_NE(frames->getSpriteFrameByName("spark.png"), nullptr);
    EXPECT_FALSE(frames->isSpriteFramesWithFileLoaded("ui/items.plist"));
    EXPECT_TRUE(frames->isSpriteFramesWithFileLoaded("fx/sparks.plist"));

    textures->removeTextureForKey("ui/items.pvr.ccz");  // what a scene does when it leaves
    // Works only if the removal also forgot that the sheet was loaded. Otherwise this call would
    // return true without adding anything, and the coin would still be missing below.
    ASSERT_TRUE(frames->addSpriteFramesWithFile("ui/items.plist"));
    EXPECT_NE(frames->getSpriteFrameByName("coin.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, MissingSheetsAndTexturesSaySo) {
    EXPECT_FALSE(frames->addSpriteFramesWithFile("nope.plist"));
    EXPECT_FALSE(frames->addSpriteFramesWithFile("lost.plist"));
    // Comparing the whole list checks the order as well, and that each failure logs exactly one
    // line.
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "sheet: cannot load \"nope.plist\": file not found",
                             "sheet: cannot load \"lost.plist\": its texture \"gone.png\" is missing",
                         }));
    EXPECT_EQ(frames->getSpriteFrameCount(), 0u);
}
