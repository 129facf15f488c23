/*
 * Drives TextureCache through its immediate and its asynchronous loads, with good, broken and
 * missing files. An asynchronous request only registers a callback: waitForAsyncLoads lets the
 * decoding finish, and processAsyncCompletions then runs the callbacks on the thread that calls
 * it, as a frame would. The tests pin down that order, the sharing of textures between different
 * spellings of a path, and the log line of each refused file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <thread>

#include "engine/base/Ref.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "unit/PvrFixtures.h"

using namespace engine;
using namespace fixtures;

namespace {

class TextureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Pixels take four bytes, so 4 x 2 needs 32 bytes and the 8 x 8 picture below needs 256.
        testsupport::writeFile(dir / "a.pvr.ccz", ccz(pvr3(4, 2, Bytes(32, 200))));
        testsupport::writeFile(dir / "b.pvr", pvr3(8, 8, Bytes(256, 9)));
        // The eight-byte PNG signature is valid and 18 bytes of text follow, so a look at the
        // signature alone would accept the file. The length is 26 in all.
        testsupport::writeFile(dir / "broken.png", std::string("\x89PNG\r\n\x1a\n and then nonsense", 26));
        // A 4 x 4 picture needs 64 bytes and gets 60. The wrapper around it is intact, so the
        // shortage shows only in the unpacked data.
        testsupport::writeFile(dir / "short.pvr.ccz", ccz(pvr3(4, 4, Bytes(60))));
        std::filesystem::copy_file(std::string(IRONLEAP_TEST_DATA) + "/resource/red_half_green.png", dir / "c.png");
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        cache = new TextureCache();
    }
    void TearDown() override {
        cache->release();
        AutoreleasePool::getInstance().clear();
        FileUtils::destroyInstance();
    }
    testsupport::TempDir dir;
    testsupport::LogCapture log;
    TextureCache* cache = nullptr;
};

}  // namespace

TEST_F(TextureCacheTest, SyncLoadsAreCachedByFullPath) {
    Texture2D* a = cache->addImage("a.pvr.ccz");
    ASSERT_NE(a, nullptr) << log.all();
    EXPECT_EQ(a->getPixelsWide(), 4);
    EXPECT_EQ(cache->addImage("a.pvr.ccz"), a);
    // The relative name and the full path must give the same object, not two copies of one
    // picture.
    EXPECT_EQ(cache->addImage(dir / "a.pvr.ccz"), a);
    EXPECT_EQ(cache->getTextureForKey("a.pvr.ccz"), a);
    EXPECT_EQ(cache->getTextureCount(), 1u);

    // Removed by relative name and looked up by full path, so both must reach the same entry. The
    // pointer a is not used from here on, as the cache may have held its last reference.
    cache->removeTextureForKey("a.pvr.ccz");
    EXPECT_EQ(cache->getTextureForKey(dir / "a.pvr.ccz"), nullptr);
    EXPECT_NE(cache->addImage("c.png"), nullptr);
    cache->removeAllTextures();
    EXPECT_EQ(cache->getTextureCount(), 0u);

    log.lines.clear();
    EXPECT_EQ(cache->addImage("missing.png"), nullptr);
    EXPECT_EQ(cache->addImage("short.pvr.ccz"), nullptr);
    ASSERT_EQ(log.lines.size(), 2u) << log.all();
    EXPECT_EQ(log.lines[0], "texture: cannot load \"missing.png\": file not found");
    // rfind with position 0 tests for a prefix, which leaves the rest of the message open.
    EXPECT_EQ(log.lines[1].rfind("texture: cannot load \"short.pvr.ccz\": pixel data is 60 bytes", 0), 0u)
        << log.lines[1];
}

TEST_F(TextureCacheTest, EveryAsyncLoadCompletesExactlyOnceOnTheMainThread) {
    // Loaded beforehand so that one request below finds its texture already in the cache. Even
    // that one must wait for the frame to get its callback.
    Texture2D* cached = cache->addImage("c.png");
    const std::thread::id mainThread = std::this_thread::get_id();
    std::map<std::string, int> calls;
    std::map<std::string, bool> gotTexture;
    bool offMainThread = false;
    // Makes a callback that records its result under a tag. The tag is captured by copy because
    // the parameter may be gone when the callback runs; the maps and the flag outlive it and are
    // captured by reference.
    auto track = [&](const std::string& tag) {
        return [&, tag](Texture2D* t) {
            ++calls[tag];
            gotTexture[tag] = t != nullptr;
            offMainThread = offMainThread || std::this_thread::get_id() != mainThread;
        };
    };
    const std::map<std::string, bool> expected = {
        {"a.pvr.ccz", true},   {"a again", true},        {"b.pvr", true},        {"c.png (cached)", true},
        {"broken.png", false}, {"short.pvr.ccz", false}, {"missing.png", false},
    };
    cache->addImageAsync("a.pvr.ccz", track("a.pvr.ccz"));
    cache->addImageAsync("a.pvr.ccz", track("a again"));  // shares the first one's decode
    cache->addImageAsync("b.pvr", track("b.pvr"));
    cache->addImageAsync("c.png", track("c.png (cached)"));
    cache->addImageAsync("broken.png", track("broken.png"));
    cache->addImageAsync("short.pvr.ccz", track("short.pvr.ccz"));
    cache->addImageAsync("missing.png", track("missing.png"));
    EXPECT_TRUE(calls.empty());  // never from inside addImageAsync
    // Counts requests, not files: seven are pending although "a.pvr.ccz" was asked for twice and
    // "c.png" is cached.
    EXPECT_EQ(cache->getPendingLoadCount(), expected.size());

    cache->waitForAsyncLoads();
    EXPECT_TRUE(calls.empty());  // decoded, but delivered only by the frame
    cache->processAsyncCompletions();
    for (const auto& [tag, ok] : expected) {
        // Indexing the map gives 0 for a tag that was never called, so a lost callback fails here
        // just as a doubled one does.
        EXPECT_EQ(calls[tag], 1) << tag;
        EXPECT_EQ(gotTexture[tag], ok) << tag;
    }
    EXPECT_FALSE(offMainThread);
    EXPECT_EQ(cache->getPendingLoadCount(), 0u);
    EXPECT_EQ(cache->getTextureForKey("c.png"), cached);
    EXPECT_NE(cache->getTextureForKey("b.pvr"), nullptr);

    // A further frame must not deliver the same results again.
    cache->processAsyncCompletions();
    for (const auto& [tag, ok] : expected) EXPECT_EQ(calls[tag], 1) << tag;
}

TEST_F(TextureCacheTest, LoadsStartedByACallbackCompleteNextFrame) {
    cache->setDeterministic(true);  // each frame waits for the decodes started before it
    int first = 0, second = 0;
    cache->addImageAsync("a.pvr.ccz", [&](Texture2D*) {
        ++first;
        // Adds 1 for a texture and 100 for null, so the final value of 1 excludes a failed load
        // (100) as well as a second delivery (2).
        cache->addImageAsync("b.pvr", [&](Texture2D* t) { second += t ? 1 : 100; });
    });
    cache->processAsyncCompletions();
    EXPECT_EQ(first, 1);
    // The inner load was requested during this pass, so its callback is left for the next one.
    EXPECT_EQ(second, 0);
    cache->processAsyncCompletions();
    EXPECT_EQ(second, 1);
}

// Sizes only (runs that draw nothing): every format gives the texture the decoded one would have,
// sync and async, and a broken file is still refused with its line.
TEST_F(TextureCacheTest, SizesOnlyGivesTheDecodedSizesAndStillRefusesBrokenFiles) {
    // Sizes from real decoding serve as the reference for the sizes-only loads.
    std::map<std::string, std::pair<int, int>> decoded;
    for (const char* name : {"a.pvr.ccz", "b.pvr", "c.png"}) {
        Texture2D* t = cache->addImage(name);
        ASSERT_NE(t, nullptr) << name << log.all();
        decoded[name] = {t->getPixelsWide(), t->getPixelsHigh()};
    }
    // Without this, the loads below would get the decoded textures back from the cache and prove
    // nothing about the sizes-only path.
    cache->removeAllTextures();
    cache->setSizesOnly(true);
    // "b.pvr" is left out here so that the asynchronous load below does not find it cached.
    for (const char* name : {"a.pvr.ccz", "c.png"}) {
        Texture2D* t = cache->addImage(name);
        ASSERT_NE(t, nullptr) << name << log.all();
        EXPECT_EQ(std::make_pair(t->getPixelsWide(), t->getPixelsHigh()), decoded[name]) << name;
    }
    Texture2D* async = nullptr;
    cache->addImageAsync("b.pvr", [&](Texture2D* t) { async = t; });
    cache->waitForAsyncLoads();
    cache->processAsyncCompletions();
    ASSERT_NE(async, nullptr) << log.all();
    EXPECT_EQ(std::make_pair(async->getPixelsWide(), async->getPixelsHigh()), decoded["b.pvr"]);

    log.lines.clear();
    EXPECT_EQ(cache->addImage("broken.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u) << log.all();
    EXPECT_NE(log.lines[0].find("broken.png"), std::string::npos) << log.all();
}
