// The skeleton node on the hand-written fixture: loading (and refusing bad files), listeners fired
// through update, the pose queries the actors use, and tinted quads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "support/VertexRecorder.h"

using namespace engine;

namespace {

const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";

class SkeletonNode : public ::testing::Test {
protected:
    void TearDown() override {
        node.reset();
        AutoreleasePool::getInstance().clear();
        Director::destroyInstance();
    }
    SkeletonAnimation* load() {
        node = SkeletonAnimation::createWithJsonFile(kDir + "test.json", kDir + "test.atlas", 1);
        return node.get();
    }
    RefPtr<SkeletonAnimation> node;
};

}  // namespace

TEST_F(SkeletonNode, RefusesMissingAndBrokenFiles) {
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile(kDir + "nope.json", kDir + "test.atlas"), nullptr);
    EXPECT_EQ(SkeletonAnimation::createWithJsonFile(kDir + "test.json", kDir + "nope.atlas"), nullptr);
    std::string error;
    EXPECT_EQ(SkeletonAnimation::loadData(kDir + "test.atlas", kDir + "test.atlas", 1, &error), nullptr);
    EXPECT_NE(error.find("line 1"), std::string::npos) << error;
}

TEST_F(SkeletonNode, ListenersAndPoseQueries) {
    SkeletonAnimation* s = load();
    ASSERT_NE(s, nullptr);
    std::vector<std::string> seen;
    s->setStartListener([&](skel::TrackEntry* e) { seen.push_back("start " + e->getAnimation()->getName()); });
    s->setCompleteListener([&](skel::TrackEntry*) { seen.push_back("complete"); });
    s->setEventListener(
        [&](skel::TrackEntry*, skel::Event* e) { seen.push_back(e->data->name + " " + std::to_string(e->intValue)); });
    skel::TrackEntry* entry = s->setAnimation(0, "swing", false);
    ASSERT_NE(entry, nullptr);
    int ends = 0;
    s->setTrackEndListener(entry, [&](skel::TrackEntry*) { ++ends; });
    EXPECT_EQ(s->setAnimation(0, "nonexistent", false), nullptr);
    for (int i = 0; i < 10; ++i) s->update(0.125f);
    EXPECT_EQ(seen, (std::vector<std::string>{"start swing", "hit 7", "complete"}));
    s->setAnimation(0, "low", true);
    s->update(0.1f);
    s->update(0.1f);
    EXPECT_EQ(ends, 1);
    EXPECT_FLOAT_EQ(s->getAnimationDuration("swing"), 1);

    // The setup values of the weapon's attachment and its corners in the pose.
    const skel::RegionAttachment* sword = s->getRegionAttachment("weapon");
    ASSERT_NE(sword, nullptr);
    EXPECT_FLOAT_EQ(sword->x, 5);
    EXPECT_FLOAT_EQ(sword->width, 10);
    EXPECT_FLOAT_EQ(sword->scaleX, 1);
    Vec2 c[4];
    s->setToSetupPose();
    s->getSkeleton()->updateWorldTransform();
    ASSERT_TRUE(s->getSlotWorldCorners("weapon", c));
    EXPECT_NEAR(c[0].x, 37, 1e-4);
    EXPECT_NEAR(c[0].y, -5, 1e-4);
    EXPECT_FALSE(s->getSlotWorldCorners("nope", c));
    // Everything drawn lies in x -15..37: Body_Box is 30 wide, centred; the sword reaches 37.
    s->setPosition(100, 0);
    Rect box = s->getBoundingBox();
    EXPECT_NEAR(box.getMinX(), 85, 1e-3);
    EXPECT_NEAR(box.getMaxX(), 137, 1e-3);
}

TEST_F(SkeletonNode, DrawsTintedPremultipliedQuadsInOneCommand) {
    SkeletonAnimation* s = load();
    ASSERT_NE(s, nullptr);
    if (!Director::getInstance()->getTextureCache()) GTEST_SKIP() << "no texture cache in this build";
    s->setColor(Color3B(255, 0, 0));
    s->setOpacity(128);
    s->updateDisplayedOpacity(255);
    s->updateDisplayedColor(Color3B::WHITE);
    std::vector<std::vector<V2F_C4B_T2F>> calls;
    Renderer r;
    r.setBackend(std::make_unique<testsupport::VertexRecorder>(&calls));
    s->draw(&r, AffineTransform::translation(10, 0), 0);
    r.render();
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_EQ(calls[0].size(), 12u);  // body, Body_Box, sword
    // body: white slot, red node at half opacity.
    EXPECT_EQ(calls[0][0].colors, Color4B(128, 0, 0, 128));
    EXPECT_NEAR(calls[0][0].vertices.x, 10 - 5, 1e-4);
    // sword: the slot is red at half alpha too, so a quarter alpha in all.
    EXPECT_EQ(calls[0][8].colors.a, 64);
}

// Meshes, clipped parts and regions of one atlas page go out as one draw call.
TEST_F(SkeletonNode, MeshesAndClippedPartsBatchWithRegions) {
    node = SkeletonAnimation::createWithJsonFile(kDir + "features.json", kDir + "features.atlas", 1);
    ASSERT_TRUE(node);
    if (!Director::getInstance()->getTextureCache()) GTEST_SKIP() << "no texture cache in this build";
    node->update(0);
    std::vector<std::vector<V2F_C4B_T2F>> calls;
    Renderer r;
    r.setBackend(std::make_unique<testsupport::VertexRecorder>(&calls));
    node->draw(&r, AffineTransform::IDENTITY, 0);
    r.render();
    EXPECT_EQ(r.getDrawCalls(), 1u);
    ASSERT_EQ(calls.size(), 1u);
    // Mesh (4), weighted mesh (3), clipped panel (the L: 2 triangles' pieces), flame quad (4).
    EXPECT_GT(calls[0].size(), 4u + 3u + 4u);
    // The skeleton's bounds take in the meshes too (the weighted one reaches down to y = -50).
    EXPECT_NEAR(node->getSkeletonBounds().getMinY(), -50, 1e-3);
}
