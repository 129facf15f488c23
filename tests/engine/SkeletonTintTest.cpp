// Two-colour tint on a hand-written rig (tests/data/skeleton/tint.json): the dark colour of the
// setup pose, its rgba2 / rgb2 timelines keyed (linear, Bézier, stepped) and mixed, and the second
// vertex colour the draw list hands on; a skeleton without dark colours has none.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonDrawList.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace engine::skel;

namespace {

const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";

std::shared_ptr<SkeletonData> readRig(const char* json, const char* atlasFile, std::vector<std::string>* warnings) {
    auto atlas = std::make_shared<Atlas>();
    if (!atlas->parse(testsupport::readFile(kDir + atlasFile), kDir, atlasFile)) {
        ADD_FAILURE() << atlas->getError();
        return nullptr;
    }
    SkeletonJson reader(atlas);
    auto data = reader.readSkeletonData(testsupport::readFile(kDir + json), json);
    if (!data) ADD_FAILURE() << reader.getError();
    if (warnings) *warnings = reader.getWarnings();
    return data;
}

struct Rgb {
    float r, g, b;
};

void expectColor(const Color4F& got, float r, float g, float b, const std::string& what) {
    EXPECT_NEAR(got.r, r, 1e-4) << what;
    EXPECT_NEAR(got.g, g, 1e-4) << what;
    EXPECT_NEAR(got.b, b, 1e-4) << what;
}

}  // namespace

TEST(SkeletonTint, DarkColoursLoadWithoutWarningsAndKeyLikeTheOtherColours) {
    std::vector<std::string> warnings;
    auto data = readRig("tint.json", "tint.atlas", &warnings);
    ASSERT_TRUE(data);
    EXPECT_TRUE(warnings.empty()) << warnings.front();
    EXPECT_TRUE(data->twoColor);
    const SlotData& swatch = data->slots[0];
    EXPECT_TRUE(swatch.hasDark);
    expectColor(swatch.dark, 0, 1, 0, "setup dark");
    // "second" has no dark colour in its setup, but an rgb2 timeline keys one (from black).
    EXPECT_TRUE(data->slots[1].hasDark);
    expectColor(data->slots[1].dark, 0, 0, 0, "setup dark of a keyed slot");

    Skeleton sk(data);
    Animation* shift = data->findAnimation("shift");
    ASSERT_TRUE(shift);
    // Key 0 -> 1: every channel a Bézier; the light ones and the dark red lie on straight lines,
    // the dark green holds 1, the dark blue's handles both at 1 (y = 1 - (1 - s)^3, s = t here).
    // Key 1 is stepped: its values hold until key 2.
    struct Case {
        float time;
        float light[4];
        Rgb dark;
    } cases[] = {
        {0, {1, 0, 0, 1}, {0, 1, 0}},
        {0.5f, {0.5f, 0, 0.5f, 0.5f}, {0.5f, 1, 0.875f}},
        {1.5f, {0, 0, 1, 0}, {1, 1, 1}},
        {2, {1, 1, 1, 1}, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        sk.setToSetupPose();
        shift->apply(sk, -1, c.time, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        const Slot& s = sk.getSlots()[0];
        const std::string at = "at " + std::to_string(c.time);
        expectColor(s.color, c.light[0], c.light[1], c.light[2], "light " + at);
        EXPECT_NEAR(s.color.a, c.light[3], 1e-4) << "light alpha " + at;
        expectColor(s.dark, c.dark.r, c.dark.g, c.dark.b, "dark " + at);
        // rgb2 keys the light colour's rgb and the dark colour, not the alpha.
        expectColor(sk.getSlots()[1].color, 1, 1, 1, "second light " + at);
        expectColor(sk.getSlots()[1].dark, 1, 1, 0, "second dark " + at);
    }

    // Mixed in at half weight from the setup pose: halfway from the setup's dark green to black.
    sk.setToSetupPose();
    shift->apply(sk, -1, 2, false, nullptr, 0.5f, MixBlend::Setup, MixDirection::In);
    expectColor(sk.getSlots()[0].dark, 0, 0.5f, 0, "dark mixed at 0.5");
    // Replace mixes from the current pose instead.
    sk.getSlots()[0].dark = Color4F(1, 1, 1, 1);
    shift->apply(sk, -1, 2, false, nullptr, 0.5f, MixBlend::Replace, MixDirection::In);
    expectColor(sk.getSlots()[0].dark, 0.5f, 0.5f, 0.5f, "dark replaced at 0.5");
}

TEST(SkeletonTint, DrawListGivesADarkColourPerVertexOnlyToTwoColourSkeletons) {
    auto data = readRig("tint.json", "tint.atlas", nullptr);
    ASSERT_TRUE(data);
    Skeleton sk(data);
    sk.updateWorldTransform();
    SkeletonDrawList list;
    list.build(sk, Color4F(1, 1, 1, 0.5f));
    ASSERT_TRUE(list.isTwoColor());
    ASSERT_EQ(list.getVertices().size(), 8u);
    ASSERT_EQ(list.getDarks().size(), 8u);
    // One run for both slots: the slot without a dark colour draws with black in the same batch.
    EXPECT_EQ(list.getRuns().size(), 1u);
    // Light and dark both premultiplied by the half opacity; the dark's alpha marks the
    // premultiplied texture.
    EXPECT_EQ(list.getVertices()[0].colors, Color4B(128, 0, 0, 128));
    EXPECT_EQ(list.getDarks()[0], Color4B(0, 128, 0, 255));
    EXPECT_EQ(list.getDarks()[4], Color4B(0, 0, 0, 255));

    // The rig of plain regions without dark colours keeps its one-colour quads.
    auto plain = readRig("test.json", "test.atlas", nullptr);
    ASSERT_TRUE(plain);
    EXPECT_FALSE(plain->twoColor);
    Skeleton psk(plain);
    psk.updateWorldTransform();
    list.build(psk, Color4F(1, 1, 1, 1));
    EXPECT_FALSE(list.isTwoColor());
    EXPECT_TRUE(list.getDarks().empty());
    EXPECT_GT(list.getQuadCount(), 0u);
}

TEST(SkeletonTint, BadDarkColoursAreNamed) {
    auto atlas = std::make_shared<Atlas>();
    ASSERT_TRUE(atlas->parse(testsupport::readFile(kDir + "tint.atlas"), kDir, "tint.atlas"));
    const std::string good = testsupport::readFile(kDir + "tint.json");
    struct Case {
        const char* from;
        const char* to;
        bool loads;
        const char* message;
    } cases[] = {
        {"\"dark\": \"00ff00\" }", "\"dark\": \"00gg00\" }", true, "slot 0 \"swatch\": bad dark colour \"00gg00\""},
        {"\"dark\": \"ffffff\"", "\"dark\": \"ffffffff\"", false,
         "rgba2: bad dark colour \"ffffffff\" (expected RRGGBB)"},
    };
    for (const Case& c : cases) {
        std::string text = good;
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.from;
        text.replace(at, std::string(c.from).size(), c.to);
        SkeletonJson reader(atlas);
        auto data = reader.readSkeletonData(text, "tint.json");
        EXPECT_EQ(static_cast<bool>(data), c.loads) << c.to;
        std::string said = reader.getError();
        for (const auto& w : reader.getWarnings()) said += "\n" + w;
        EXPECT_NE(said.find(c.message), std::string::npos) << said;
    }
}
