// The baked resource tree through the engine's own loaders, one kind per test: every sprite sheet
// with its texture, every skeleton posed, every map as a node, the score font with its page, and
// every sound decoded by the mixer on SDL's dummy driver.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/core/Director.h"
#include "engine/render/BMFontConfiguration.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/resource/FileUtils.h"
#include "engine/resource/Image.h"
#include "engine/resource/SpriteSheetParser.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrame.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tilemap/TMXTiledMap.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

const fs::path kRes = IRONLEAP_DEFAULT_RES_DIR;

// Resource names (relative to the root) of the files under `dir` with extension `ext`.
std::vector<std::string> files(const std::string& dir, const std::string& ext) {
    std::vector<std::string> out;
    for (auto& e : fs::recursive_directory_iterator(kRes / dir))
        if (e.path().extension() == ext) out.push_back(fs::relative(e.path(), kRes).string());
    std::sort(out.begin(), out.end());
    return out;
}

class ContentLoad : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils::getInstance()->setDefaultResourceRootPath(kRes.string() + "/");
        FileUtils::getInstance()->setSearchPaths({"iphone5"});
    }
    void TearDown() override {
        SpriteFrameCache::destroyInstance();
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
        FileUtils::destroyInstance();
    }
};

// Frames drawn empty on purpose: the invisible host of the skeletal missiles, the first (unlit)
// frame of the result stars.
const std::set<std::string> kMeantToBeEmpty = {"point.png", "star_1.png"};

TEST_F(ContentLoad, EverySpriteSheetLoadsWithItsTextureAndEveryFrameShowsPixels) {
    std::vector<std::string> sheets;
    for (auto& p : files(".", ".plist"))
        if (FileUtils::getInstance()->getValueMapFromFile(p).count("frames")) sheets.push_back(p);
    ASSERT_GE(sheets.size(), 14u);
    ASSERT_TRUE(Director::getInstance()->getTextureCache());
    testsupport::LogCapture log;
    for (const std::string& plist : sheets) {
        SCOPED_TRACE(plist);
        SpriteSheetData data;
        std::string error;
        std::string bytes = FileUtils::getInstance()->getStringFromFile(plist);
        ASSERT_TRUE(SpriteSheetParser::parseData(bytes.data(), bytes.size(), data, error)) << error;
        ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(plist)) << log.all();
        // The texture as the engine decodes it, to look into each frame's rectangle.
        std::string texture = (fs::path(plist).parent_path() / data.textureFileName).string();
        Image image;
        ASSERT_TRUE(image.initWithImageFile(texture)) << texture << ": " << image.getError();
        EXPECT_EQ(image.getWidth(), static_cast<int>(data.textureSize.width));
        EXPECT_EQ(image.getHeight(), static_cast<int>(data.textureSize.height));
        for (const SpriteSheetFrame& f : data.frames) {
            SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(f.name);
            ASSERT_TRUE(frame) << f.name << "\n" << log.all();
            ASSERT_TRUE(frame->getTexture()) << f.name;
            EXPECT_EQ(frame->getTexture()->getPixelsWide(), image.getWidth()) << f.name;
            // Frames are trimmed to their drawn pixels: something inside the rectangle is opaque.
            const Rect& r = frame->getRectInPixels();
            int w = static_cast<int>(frame->isRotated() ? r.size.height : r.size.width);
            int h = static_cast<int>(frame->isRotated() ? r.size.width : r.size.height);
            int x0 = static_cast<int>(r.origin.x), y0 = static_cast<int>(r.origin.y);
            ASSERT_LE(x0 + w, image.getWidth()) << f.name;
            ASSERT_LE(y0 + h, image.getHeight()) << f.name;
            bool drawn = false;
            for (int y = y0; y < y0 + h && !drawn; ++y)
                for (int x = x0; x < x0 + w && !drawn; ++x)
                    drawn = image.getData()[(size_t(y) * image.getWidth() + x) * 4 + 3] > 0;
            EXPECT_TRUE(drawn || kMeantToBeEmpty.count(f.name)) << f.name << " is fully transparent in " << texture;
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(ContentLoad, EverySkeletonLoadsAndPosesWithinSaneBounds) {
    auto skeletons = files("animations", ".json");
    ASSERT_GE(skeletons.size(), 32u);
    testsupport::LogCapture log;
    for (const std::string& json : skeletons) {
        SCOPED_TRACE(json);
        std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f));
        ASSERT_TRUE(node) << log.all();
        const skel::SkeletonData* data = node->getSkeletonData();
        ASSERT_FALSE(data->animations.empty());
        // Every region resolved to its atlas page.
        for (auto& skin : data->skins)
            for (auto& slot : skin->getEntries())
                for (auto& e : slot)
                    if (e.attachment->getType() == skel::Attachment::Type::Region) {
                        EXPECT_TRUE(static_cast<skel::RegionAttachment*>(e.attachment.get())->region)
                            << skin->getName() << "/" << e.key << " has no atlas region";
                    }
        // Each animation poses to something drawn, of a size an actor can have.
        for (auto& a : data->animations) {
            node->setToSetupPose();
            node->setAnimation(0, a->getName(), true);
            node->update(a->getDuration() * 0.5f);
            Rect b = node->getSkeletonBounds();
            EXPECT_TRUE(std::isfinite(b.origin.x) && std::isfinite(b.size.width)) << a->getName();
            EXPECT_GT(b.size.width, 0) << a->getName();
            EXPECT_LT(std::max(b.size.width, b.size.height), 2048) << a->getName();
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

// The game reads its hit boxes from the corners of the box slots' region attachments, and a region's
// corners follow its trimmed part of the picture: the box regions are invisible, so if the packer
// trimmed them they would collapse. Each box's posed corners must span its attachment's full size.
TEST_F(ContentLoad, HitBoxSlotsSpanTheirWholeAttachment) {
    testsupport::LogCapture log;
    int boxes = 0;
    for (const std::string& json : files("animations", ".json")) {
        std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        RefPtr<SkeletonAnimation> node(SkeletonAnimation::createWithJsonFile(json, atlas, 1.0f));
        ASSERT_TRUE(node) << json << "\n" << log.all();
        node->update(0);
        for (const char* slot : {"Body_Box", "Attack_Box"}) {
            const skel::RegionAttachment* a = node->getRegionAttachment(slot);
            Vec2 c[4];
            if (!a || !node->getSlotWorldCorners(slot, c)) continue;
            SCOPED_TRACE(json + " " + slot);
            ++boxes;
            float w = std::hypot(c[3].x - c[0].x, c[3].y - c[0].y), h = std::hypot(c[1].x - c[0].x, c[1].y - c[0].y);
            Vec2 worldScale(std::hypot(c[3].x - c[0].x, c[3].y - c[0].y) / std::max(1e-6f, a->width),
                            std::hypot(c[1].x - c[0].x, c[1].y - c[0].y) / std::max(1e-6f, a->height));
            // The bones may scale the box, but a trimmed region would cover only part of it and
            // give different scales across and along; a whole one keeps the attachment's aspect.
            EXPECT_NEAR(w / h, (a->width * std::fabs(a->scaleX)) / (a->height * std::fabs(a->scaleY)), 0.01f)
                << "corners " << w << " x " << h << " for a " << a->width << " x " << a->height << " box";
            EXPECT_GT(worldScale.x, 0.5f * std::fabs(a->scaleX)) << "box collapsed to " << w << " x " << h;
        }
    }
    EXPECT_GE(boxes, 20);
}

TEST_F(ContentLoad, EveryMapLoadsAsATileMapNode) {
    auto maps = files("maps", ".tmx");
    ASSERT_GE(maps.size(), 51u);
    testsupport::LogCapture log;
    for (const std::string& tmx : maps) {
        SCOPED_TRACE(tmx);
        RefPtr<TMXTiledMap> map(TMXTiledMap::create(tmx));
        ASSERT_TRUE(map) << log.all();
        ASSERT_TRUE(map->getLayer("map"));
        EXPECT_EQ(map->getLayer("map")->getLayerSize().width, map->getMapSize().width);
        EXPECT_EQ(map->getTileSize().width, 32);
        // "hidden" is held aside, never a child of the map.
        if (TMXLayer* hidden = map->getHiddenLayer()) {
            EXPECT_EQ(hidden->getParent(), nullptr);
        }
    }
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(ContentLoad, ScoreFontLoadsWithItsPageAndDigits) {
    testsupport::LogCapture log;
    BMFontConfiguration* font = BMFontConfiguration::create("fonts/score.fnt");
    ASSERT_TRUE(font) << log.all();
    ASSERT_EQ(font->getPages().size(), 1u);
    Image page;
    EXPECT_TRUE(page.initWithImageFile(font->getPages()[0])) << font->getPages()[0] << ": " << page.getError();
    for (char c : std::string("0123456789+-x/:"))
        EXPECT_TRUE(font->getGlyph(static_cast<uint32_t>(c))) << "no glyph '" << c << "'";
    RefPtr<Label> label(Label::createWithBMFont("fonts/score.fnt", "1234567890"));
    ASSERT_TRUE(label);
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_TRUE(log.lines.empty()) << log.all();
}

TEST_F(ContentLoad, EverySoundDecodesThroughTheMixer) {
    auto sounds = files("audio", ".wav");
    auto mp3 = files("audio", ".mp3");
    sounds.insert(sounds.end(), mp3.begin(), mp3.end());
    ASSERT_GE(sounds.size(), 50u);
    SimpleAudioEngine::useDummyDriver(true);
    testsupport::LogCapture log;
    SimpleAudioEngine* audio = SimpleAudioEngine::getInstance();
    ASSERT_STREQ(audio->getBackendName(), "mixer") << log.all();
    for (const std::string& s : sounds) {
        audio->preloadEffect(s);  // decodes the whole file
        audio->unloadEffect(s);
    }
    for (int chapter = 1; chapter <= 3; ++chapter)
        audio->preloadBackgroundMusic("audio/sence_m_" + std::to_string(chapter) + ".mp3");
    SimpleAudioEngine::end();
    SimpleAudioEngine::useDummyDriver(false);
    for (auto& l : log.lines) EXPECT_EQ(l.find("cannot load"), std::string::npos) << l;
}

}  // namespace
