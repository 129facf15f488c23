// Meshes, constraints, clipping, paths and image sequences on a hand-written rig
// (tests/data/skeleton/features.json), posed and compared with values worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/MeshAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace engine::skel;

namespace {

const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";

class Features : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = std::make_shared<Atlas>();
        ASSERT_TRUE(atlas->parse(testsupport::readFile(kDir + "features.atlas"), kDir, "features.atlas"))
            << atlas->getError();
        SkeletonJson json(atlas);
        data = json.readSkeletonData(testsupport::readFile(kDir + "features.json"), "features.json");
        ASSERT_TRUE(data) << json.getError();
        EXPECT_TRUE(json.getWarnings().empty()) << json.getWarnings().front();
        sk = std::make_unique<Skeleton>(data);
        sk->updateWorldTransform();
    }
    Bone& bone(const char* name) { return *sk->findBone(name); }
    Vec2 tip(const char* name) {
        Bone& b = bone(name);
        return Vec2(b.worldX + b.a * b.data->length, b.worldY + b.c * b.data->length);
    }
    void pose(const char* animation, float time) {
        data->findAnimation(animation)->apply(*sk, -1, time, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        sk->updateWorldTransform();
    }
    std::vector<float> meshWorld(const char* slot) {
        Slot& s = *sk->findSlot(slot);
        const auto& m = *static_cast<const MeshAttachment*>(s.attachment);
        std::vector<float> out(static_cast<size_t>(m.vertexCount) * 2);
        m.computeWorldVertices(*sk, s, out.data());
        return out;
    }

    std::shared_ptr<Atlas> atlas;
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> sk;
};

void expectPoints(const std::vector<float>& got, std::initializer_list<float> want) {
    ASSERT_EQ(got.size(), want.size());
    size_t i = 0;
    for (float w : want) {
        EXPECT_NEAR(got[i], w, 1e-3) << "number " << i;
        ++i;
    }
}

}  // namespace

// A plain mesh turns with its bone (torso at (0, 50), turned 90 degrees: (x, y) -> (-y, x)); a
// deform moves it; a weighted vertex sits at the weighted sum of its bones' positions; the texture
// coordinates land inside the region, turned with it when it is stored turned.
TEST_F(Features, MeshesPlainWeightedAndDeformed) {
    expectPoints(meshWorld("body"), {10, 40, 10, 60, -10, 60, -10, 40});
    pose("wave", 0.5f);  // half of a 5-point shift along the bone's x axis (up)
    expectPoints(meshWorld("body"), {10, 42.5f, 10, 62.5f, -10, 62.5f, -10, 42.5f});
    pose("wave", 2);
    expectPoints(meshWorld("body"), {10, 45, 10, 65, -10, 65, -10, 45});
    expectPoints(meshWorld("web"), {0, -50, 20, -50, 10, -40});

    const auto& skin = *static_cast<const MeshAttachment*>(sk->findSlot("body")->attachment);
    expectPoints(skin.uvs, {0, 0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0});
    // "web" (16 x 8) is stored turned a quarter counter-clockwise at (48, 32), 8 x 16 on the page:
    // the image's bottom-left lands on the page rectangle's bottom-right, its bottom-right on the
    // top-right, the middle of its top edge half-way down the left side.
    const auto& web = *static_cast<const MeshAttachment*>(sk->findSlot("web")->attachment);
    expectPoints(web.uvs, {56 / 64.0f, 48 / 64.0f, 56 / 64.0f, 32 / 64.0f, 48 / 64.0f, 40 / 64.0f});
}

// Two-bone IK bends at the joint as asked: target (10, 10), both bones 10 long.
TEST_F(Features, IkReachesTheTargetWithBendSoftnessAndStretch) {
    EXPECT_NEAR(bone("upper").arotation, 0, 1e-3);
    EXPECT_NEAR(bone("lower").arotation, 90, 1e-3);
    EXPECT_NEAR(tip("lower").x, 10, 1e-3);
    EXPECT_NEAR(tip("lower").y, 10, 1e-3);
    // The animated pose itself is untouched.
    EXPECT_EQ(bone("lower").rotation, 0);
    // One bone aims straight at its target above it.
    EXPECT_NEAR(bone("aim").arotation, 90, 1e-3);

    IkConstraint& arm = sk->getIkConstraints()[0];
    arm.bendDirection = -1;
    sk->updateWorldTransform();
    EXPECT_NEAR(bone("upper").arotation, 90, 1e-3);
    EXPECT_NEAR(bone("lower").arotation, -90, 1e-3);
    EXPECT_NEAR(tip("lower").x, 10, 1e-3);

    // Softness 2, target 19 away of a 20 reach: eased to 18 + 2 * (1 - (1 - 0.25)^2) = 18.875.
    arm.bendDirection = 1;
    arm.softness = 2;
    bone("target").x = 19;
    bone("target").y = 0;
    sk->updateWorldTransform();
    EXPECT_NEAR(tip("lower").length(), 18.875f, 1e-2);
    // Stretch: a target 30 away scales the chain by 1.5 to reach it.
    arm.softness = 0;
    arm.stretch = true;
    bone("target").x = 30;
    sk->updateWorldTransform();
    EXPECT_NEAR(bone("upper").ascaleX, 1.5f, 1e-3);
    EXPECT_NEAR(tip("lower").x, 30, 1e-2);
    EXPECT_NEAR(tip("lower").y, 0, 1e-2);
    // A soft chain does not stretch: 30 is past reach + softness (22), so it lies straight at full
    // reach, 20, pointing at the target.
    arm.softness = 2;
    sk->updateWorldTransform();
    EXPECT_NEAR(bone("upper").ascaleX, 1, 1e-4);
    EXPECT_NEAR(tip("lower").x, 20, 1e-3);
    EXPECT_NEAR(tip("lower").y, 0, 1e-3);
    // Nor does a parent scaled unevenly.
    arm.softness = 0;
    bone("upper").scaleY = 2;
    sk->updateWorldTransform();
    EXPECT_NEAR(bone("upper").ascaleX, 1, 1e-4);
    bone("upper").scaleY = 1;
    // A keyed mix of 0.5 goes half of the way (from straight out, 0 degrees, to the bent pose).
    arm.stretch = false;
    bone("target").x = 10;
    bone("target").y = 10;
    pose("reach", 0.5f);
    EXPECT_NEAR(arm.mix, 0.5f, 1e-4);
    EXPECT_NEAR(bone("lower").arotation, 45, 1e-2);
}

// The transform constraint takes half the leader's 30 degrees; the path constraint puts its bone
// half-way along the straight path from (0, 100) to (100, 100), turned along it.
TEST_F(Features, TransformAndPathConstraints) {
    EXPECT_NEAR(bone("follower").getWorldRotationX(), 15, 1e-3);
    EXPECT_NEAR(bone("follower").worldX, 40, 1e-4);
    EXPECT_NEAR(bone("rider").worldX, 50, 1e-2);
    EXPECT_NEAR(bone("rider").worldY, 100, 1e-3);
    EXPECT_NEAR(bone("rider").getWorldRotationX(), 0, 1e-2);
    sk->getPathConstraints()[0].position = 0.25f;
    sk->updateWorldTransform();
    EXPECT_NEAR(bone("rider").worldX, 25, 1e-2);
}

// The L-shaped clip (area 300) cuts the 40 x 40 panel down to itself; the clip ends with the panel,
// so the flame after it is a whole quad again. Meshes come out as triangles, regions as quads.
TEST_F(Features, ClippingCutsTheSlotsItCovers) {
    SkeletonDrawList draw;
    draw.build(*sk, Color4F());
    float clippedArea = 0;
    bool quadsAfter = false;
    for (const auto& run : draw.getRuns()) {
        if (!run.triangles) {
            quadsAfter = true;
            continue;
        }
        for (size_t i = 0; i < run.indexCount; i += 3) {
            const auto& v = draw.getVertices();
            const size_t base = run.firstVertex;
            const Vec2 a = v[base + draw.getIndices()[run.firstIndex + i]].vertices;
            const Vec2 b = v[base + draw.getIndices()[run.firstIndex + i + 1]].vertices;
            const Vec2 c = v[base + draw.getIndices()[run.firstIndex + i + 2]].vertices;
            const float area = std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            // The panel is the only thing near the origin.
            if (std::fabs(a.x) <= 20 && std::fabs(a.y) <= 20 && std::fabs(b.y) <= 20 && std::fabs(c.y) <= 20) {
                clippedArea += area;
                for (const Vec2& p : {a, b, c}) {
                    EXPECT_LE(std::fabs(p.x), 10 + 1e-3);
                    EXPECT_LE(std::fabs(p.y), 10 + 1e-3);
                    EXPECT_FALSE(p.x > 1e-3 && p.y > 1e-3) << "outside the L: " << p.x << ", " << p.y;
                }
            }
        }
    }
    EXPECT_NEAR(clippedArea, 300, 0.5f);
    EXPECT_TRUE(quadsAfter);
    EXPECT_EQ(draw.getQuadCount(), 1u);  // the flame
}

// A clip whose end is its own slot (as a coin's shine is kept inside the coin) covers the slots
// drawn after it, to the end of the draw order: both 40 x 40 panels come out cut to the 20 x 20
// square, none as a whole quad.
TEST_F(Features, ClipEndingAtItsOwnSlotCoversTheSlotsAfterIt) {
    const char* rig = R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"root"}],
        "slots":[{"name":"clip","bone":"root","attachment":"clip"},{"name":"a","bone":"root","attachment":"panel"},
                 {"name":"b","bone":"root","attachment":"panel"}],
        "skins":[{"name":"default","attachments":{
            "clip":{"clip":{"type":"clipping","end":"clip","vertexCount":4,"vertices":[-10,-10,10,-10,10,10,-10,10]}},
            "a":{"panel":{"width":40,"height":40}},"b":{"panel":{"width":40,"height":40}}}}]})";
    SkeletonJson json(atlas);
    auto own = json.readSkeletonData(rig, "coin.json");
    ASSERT_TRUE(own) << json.getError();
    Skeleton coin(own);
    coin.updateWorldTransform();
    SkeletonDrawList draw;
    draw.build(coin, Color4F());
    EXPECT_EQ(draw.getQuadCount(), 0u);
    float area = 0;
    const auto& v = draw.getVertices();
    for (const auto& run : draw.getRuns()) {
        if (!run.triangles) continue;
        for (size_t i = 0; i < run.indexCount; i += 3) {
            const Vec2 a = v[run.firstVertex + draw.getIndices()[run.firstIndex + i]].vertices;
            const Vec2 b = v[run.firstVertex + draw.getIndices()[run.firstIndex + i + 1]].vertices;
            const Vec2 c = v[run.firstVertex + draw.getIndices()[run.firstIndex + i + 2]].vertices;
            area += std::fabs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x)) / 2;
            for (const Vec2& p : {a, b, c}) EXPECT_LE(std::max(std::fabs(p.x), std::fabs(p.y)), 10 + 1e-3);
        }
    }
    EXPECT_NEAR(area, 2 * 400, 0.5f);
}

// An image sequence shows its setup frame, then the frame the sequence timeline picks.
TEST_F(Features, ImageSequencesStepThroughTheirFrames) {
    const auto& fire = *static_cast<const RegionAttachment*>(sk->findSlot("flame")->attachment);
    ASSERT_TRUE(fire.sequence);
    ASSERT_EQ(fire.sequence->regions.size(), 3u);
    EXPECT_EQ(fire.sequence->regions[1]->name, "fire2");
    auto firstU = [&](int index) { return fire.uvsFor(index)[0]; };
    EXPECT_FLOAT_EQ(firstU(sk->findSlot("flame")->sequenceIndex), 0);
    pose("burn", 0.15f);
    EXPECT_EQ(sk->findSlot("flame")->sequenceIndex, 1);
    EXPECT_FLOAT_EQ(firstU(1), 16 / 64.0f);
    pose("burn", 0.35f);  // looping: 3 frames of 0.1 s, so the first again
    EXPECT_EQ(sk->findSlot("flame")->sequenceIndex, 0);
}

// Hostile or mistaken files: each fault is named.
TEST(SkeletonFeatureFiles, BadMeshesAndConstraintsNameTheFault) {
    struct Case {
        const char* body;
        const char* message;
    } cases[] = {
        {R"("slots":[{"name":"s","bone":"root","attachment":"m"}],"skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,5],"vertices":[0,0,1,0,1,1]}}}}])",
         "a triangle names vertex 5 of 3"},
        {R"("slots":[{"name":"s","bone":"root","attachment":"m"}],"skins":[{"name":"default","attachments":{"s":{"m":{"type":"linkedmesh","parent":"nope"}}}}])",
         "parent mesh \"nope\" not found"},
        {R"("ik":[{"name":"k","bones":["root","a"],"target":"root"}])", "the second bone is not the first one's child"},
        {R"("transform":[{"name":"t","bones":["a"],"target":"ghost"}])", "unknown target bone \"ghost\""},
        {R"("path":[{"name":"p","bones":["a"],"target":"nowhere"}])", "unknown target slot \"nowhere\""},
    };
    for (const Case& c : cases) {
        std::string json =
            std::string(
                R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"root"},{"name":"b","parent":"root"},{"name":"a","parent":"b"}],)") +
            c.body + "}";
        SkeletonJson reader(nullptr);
        EXPECT_FALSE(reader.readSkeletonData(json, "bad.json")) << c.message;
        EXPECT_NE(reader.getError().find(c.message), std::string::npos) << reader.getError();
    }
}

// Path and transform constraints on a rig worked out by hand (tests/data/skeleton/constraints.json).
// The open path runs straight from (0, 0) to (120, 0) and then up to (120, 120), its handles a third
// of the way along each side, so a distance along it is a point on it exactly. Three chains of three
// 30-long bones sit at 50 along it with 10 between them (spacing by length: 40 a bone), at 50, 90
// and 130, the point after the last at 170: (50, 0), (90, 0), (120, 10) and (120, 50).
class Constraints : public ::testing::Test {
protected:
    void SetUp() override {
        atlas = std::make_shared<Atlas>();
        ASSERT_TRUE(atlas->parse(testsupport::readFile(kDir + "features.atlas"), kDir, "features.atlas"));
        SkeletonJson json(atlas);
        data = json.readSkeletonData(testsupport::readFile(kDir + "constraints.json"), "constraints.json");
        ASSERT_TRUE(data) << json.getError();
        sk = std::make_unique<Skeleton>(data);
        sk->updateWorldTransform();
    }
    // Where the bone is, its x axis's direction in degrees and length, its y axis's direction.
    void expectBone(const char* name, float x, float y, float rotation, float scaleX = 1, float yAxis = NAN) {
        const Bone& b = *sk->findBone(name);
        EXPECT_NEAR(b.worldX, x, 1e-3) << name;
        EXPECT_NEAR(b.worldY, y, 1e-3) << name;
        EXPECT_NEAR(std::atan2(b.c, b.a) * 180 / 3.14159265f, rotation, 1e-3) << name;
        EXPECT_NEAR(std::hypot(b.a, b.c), scaleX, 1e-3) << name;
        if (!std::isnan(yAxis)) {
            EXPECT_NEAR(std::atan2(b.d, b.b) * 180 / 3.14159265f, yAxis, 1e-3) << name;
        }
    }
    std::shared_ptr<Atlas> atlas;
    std::shared_ptr<SkeletonData> data;
    std::unique_ptr<Skeleton> sk;
};

TEST_F(Constraints, PathTangentChainAndChainScale) {
    const float chord = 18.434949f;  // atan(10 / 30): from (90, 0) to (120, 10)
    // Tangent: along the path where each bone sits.
    expectBone("t1", 50, 0, 0);
    expectBone("t2", 90, 0, 0);
    expectBone("t3", 120, 10, 90);
    // Chain: each bone aims at the next one's point, keeping its length.
    expectBone("k1", 50, 0, 0);
    expectBone("k2", 90, 0, chord);
    expectBone("k3", 120, 10, 90);
    // Chain scale: and stretches to reach it; a bone's scale is its own, not its parent's too.
    expectBone("s1", 50, 0, 0, 40.0f / 30);
    expectBone("s2", 90, 0, chord, std::sqrt(1000.0f) / 30);
    expectBone("s3", 120, 10, 90, 40.0f / 30);
    // A bone below the chain follows where the constraint put its parent: the last bone's tip.
    expectBone("hook", 120, 50, 90, 40.0f / 30);
    // A closed path wraps round: 90 % of the 400-long square is 60 down its left side from (0, 100),
    // heading down (-90 degrees), turned back by the constraint's 90.
    expectBone("wheel", 0, 40, 0);
    sk->getPathConstraints()[3].position = 1.15f;  // past the end: 60 along the first side
    sk->updateWorldTransform();
    expectBone("wheel", 60, 0, 90);
}

// The target turned 30 degrees, scaled 2 along x, sheared 20 (its y axis at 140 degrees), at (60, 0).
TEST_F(Constraints, TransformInWorldAndLocalSpace) {
    // Everything, with offsets of 15 degrees and 10 along the target's x: the target's turn, scale
    // and shear, at its local point (10, 0) = (60 + 10 * 2 cos 30, 10 * 2 sin 30).
    expectBone("world", 77.320508f, 10, 45, 2, 155);
    // The child follows the constrained bone: 10 along its doubled x axis at 45 degrees.
    expectBone("hand", 77.320508f + 14.142136f, 10 + 14.142136f, 45, 2, 155);
    // Half of the turn (10 -> 20) and of the way in x (40 -> 50), none in y, half the scale (1.5).
    expectBone("half", 50, 20, 20, 1.5f);
    // Relative: the target's turn, offset and scale added to the bone's own (10 + 30 + 5, scale 2),
    // and the offset point's distance from the target added to its position.
    expectBone("rel", 57.320508f, 50, 45, 2);
    // Local: half of the local turn (10 -> 20), the local position (60, 0) offset by (0, 4), the
    // local scale (3 -> 2).
    expectBone("loc", 60, 4, 20, 2);
}

// The other ways to place the chain along the same path, each worked out by hand: where the first
// bone sits and how far apart the bones are.
TEST_F(Constraints, PathPositionAndSpacingModes) {
    using P = PathConstraintData;
    struct Case {
        P::PositionMode position;
        float at;
        P::SpacingMode spacing;
        float gap;
        float x1, x2, x3, y3;
    } cases[] = {
        {P::PositionMode::Fixed, 50, P::SpacingMode::Fixed, 40, 50, 90, 120, 10},      // 40 apart
        {P::PositionMode::Fixed, 50, P::SpacingMode::Percent, 0.1f, 50, 74, 98, 0},    // 10 % of 240
        {P::PositionMode::Percent, 0.25f, P::SpacingMode::Length, 0, 60, 90, 120, 0},  // at 60, 30 apart
        // Proportional: the bones' lengths scaled to fill 50 % of the path: 30 * 120 / 90 = 40 apart.
        {P::PositionMode::Fixed, 50, P::SpacingMode::Proportional, 0.5f, 50, 90, 120, 10},
    };
    for (const Case& c : cases) {
        P& d = data->pathConstraints[0];
        d.positionMode = c.position;
        d.spacingMode = c.spacing;
        PathConstraint& pc = sk->getPathConstraints()[0];
        pc.position = c.at;
        pc.spacing = c.gap;
        sk->updateWorldTransform();
        SCOPED_TRACE(testing::Message() << "position " << c.at << ", spacing " << c.gap);
        EXPECT_NEAR(sk->findBone("t1")->worldX, c.x1, 1e-3);
        EXPECT_NEAR(sk->findBone("t2")->worldX, c.x2, 1e-3);
        EXPECT_NEAR(sk->findBone("t3")->worldX, c.x3, 1e-3);
        EXPECT_NEAR(sk->findBone("t3")->worldY, c.y3, 1e-3);
    }
}
