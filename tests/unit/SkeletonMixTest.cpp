// Crossfades: posed frame by frame through switches in the middle of animations, no bone may move
// further in one frame than the animations themselves move it plus the crossfade's own share of
// the distance between them; what only the outgoing animation keyed (attachments, draw order)
// is back to what the incoming one alone shows; a flipped scale flips at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace engine::skel;

namespace {

const std::string kFixtures = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";
const std::string kRigs = std::string(IRONLEAP_DEFAULT_RES_DIR) + "/animations/";
constexpr float kDt = 1 / 60.0f;

// A rig of ours (atlas beside it) or a fixture (no atlas).
std::shared_ptr<SkeletonData> load(const std::string& base, bool withAtlas) {
    std::shared_ptr<Atlas> atlas;
    if (withAtlas) {
        atlas = std::make_shared<Atlas>();
        if (!atlas->parse(testsupport::readFile(base + ".atlas"), "", base + ".atlas")) return nullptr;
    }
    SkeletonJson json(atlas);
    auto data = json.readSkeletonData(testsupport::readFile(base + ".json"), base + ".json");
    EXPECT_TRUE(data) << json.getError();
    return data;
}

// Where each bone's tip is (its origin pushed along its x axis), so turns count as well as moves.
std::vector<Vec2> tips(const Skeleton& sk) {
    std::vector<Vec2> out;
    for (const Bone& b : sk.getBones()) {
        float len = std::max(b.data->length, 10.0f);
        out.emplace_back(b.worldX + b.a * len, b.worldY + b.c * len);
    }
    return out;
}

struct Switch {
    int frame;
    const char* animation;
};

// Plays the switches (the first at frame 0) and returns the bone tips of every frame.
std::vector<std::vector<Vec2>> play(const std::shared_ptr<SkeletonData>& data, float mix,
                                    const std::vector<Switch>& script, int frames, Skeleton* keep = nullptr) {
    auto stateData = std::make_shared<AnimationStateData>(data);
    stateData->setDefaultMix(mix);
    AnimationState state(stateData);
    Skeleton own(data);
    Skeleton& sk = keep ? *keep : own;
    std::vector<std::vector<Vec2>> out;
    size_t next = 0;
    for (int f = 0; f < frames; ++f) {
        while (next < script.size() && script[next].frame == f) state.setAnimation(0, script[next++].animation, true);
        state.update(f == 0 ? 0 : kDt);
        state.apply(sk);
        sk.updateWorldTransform();
        out.push_back(tips(sk));
    }
    return out;
}

struct Case {
    const char* rig;  // under the baked animations, or a fixture in tests/data/skeleton
    bool fixture;
    std::vector<Switch> script;
};

TEST(SkeletonMix, NoBoneJumpsThroughSwitchesMidAnimation) {
    std::vector<Case> cases;
    for (int at : {6, 15, 24, 40}) {
        cases.push_back({"mix", true, {{0, "spin"}, {at, "rest"}}});
        cases.push_back({"mix", true, {{0, "attack"}, {at / 2, "idle"}}});
        cases.push_back({"Orc_enemy/Orc_enemy", false, {{0, "attack"}, {at, "idle"}}});
        cases.push_back({"Orc_enemy/Orc_enemy", false, {{0, "idle"}, {at, "attack"}}});
        cases.push_back({"Orc_enemy_boss/Orc_enemy_boss", false, {{0, "attack"}, {at, "idle"}}});
        cases.push_back({"Orc_enemy_boss/Orc_enemy_boss", false, {{0, "walk"}, {at, "idle"}}});
        cases.push_back({"Spiders_boss/Spiders_boss", false, {{0, "attack"}, {at, "idle"}}});
        cases.push_back({"zhujiao1/zhujiao1", false, {{0, "walk"}, {at, "jump"}}});
    }
    // A crossfade interrupted halfway, by the same animation again or by a third.
    cases.push_back({"mix", true, {{0, "run"}, {30, "walk"}, {36, "walk"}}});
    cases.push_back({"mix", true, {{0, "run"}, {30, "walk"}, {36, "spin"}}});
    cases.push_back({"mix", true, {{0, "spin"}, {20, "attack"}, {24, "run"}, {27, "walk"}}});
    cases.push_back({"zhujiao1/zhujiao1", false, {{0, "walk"}, {20, "idle"}, {26, "walk"}}});
    cases.push_back({"Orc_enemy/Orc_enemy", false, {{0, "attack"}, {10, "idle"}, {15, "attack"}}});

    const float mix = 0.2f, mixFrames = mix / kDt;
    for (const Case& c : cases) {
        std::string trace = std::string(c.rig);
        for (const Switch& s : c.script) trace += " " + std::to_string(s.frame) + ":" + s.animation;
        SCOPED_TRACE(trace);
        auto data = load(c.fixture ? kFixtures + c.rig : kRigs + c.rig, !c.fixture);
        ASSERT_TRUE(data);
        const size_t bones = data->bones.size();
        // Each animation alone: how far it moves each bone in a frame, and everywhere it puts it.
        std::vector<float> own(bones, 0);
        std::vector<std::vector<Vec2>> reach(bones);
        for (const Switch& s : c.script) {
            auto alone = play(data, mix, {{0, s.animation}}, 120);
            for (size_t f = 0; f < alone.size(); ++f)
                for (size_t b = 0; b < bones; ++b) {
                    reach[b].push_back(alone[f][b]);
                    if (f > 0) own[b] = std::max(own[b], alone[f][b].distance(alone[f - 1][b]));
                }
        }
        std::vector<float> allowed(bones);
        for (size_t b = 0; b < bones; ++b) {
            float span = 0;
            for (const Vec2& p : reach[b])
                for (const Vec2& q : reach[b]) span = std::max(span, p.distance(q));
            // A crossfade may add its share of the distance between the poses each frame (a turn
            // covers at most pi/2 times its chord); more than that is a pop.
            allowed[b] = own[b] + 2 * span / mixFrames + 0.5f;
        }
        auto mixed = play(data, mix, c.script, c.script.back().frame + 40);
        for (size_t f = 1; f < mixed.size(); ++f)
            for (size_t b = 0; b < bones; ++b) {
                float moved = mixed[f][b].distance(mixed[f - 1][b]);
                EXPECT_LE(moved, allowed[b]) << "bone " << data->bones[b].name << " at frame " << f;
            }
    }
}

// After a crossfade the slots show what the incoming animation alone would show: attachments and
// draw order only the outgoing one keyed are back to the setup pose.
TEST(SkeletonMix, AttachmentsAndDrawOrderComeBackAfterTheMix) {
    struct Pair {
        const char* rig;
        bool fixture;
        const char* from;
        const char* to;
    } pairs[] = {
        {"mix", true, "attack", "idle"},
        {"Cirrus_enemy/Cirrus_enemy", false, "attack", "idle"},
        {"Spaceship_boss3/Spaceship_boss3", false, "attack", "idle"},
        {"Spaceship_boss3/Spaceship_boss3", false, "skill", "walk"},
    };
    for (const Pair& p : pairs) {
        SCOPED_TRACE(std::string(p.rig) + " " + p.from + "->" + p.to);
        auto data = load(p.fixture ? kFixtures + p.rig : kRigs + p.rig, !p.fixture);
        ASSERT_TRUE(data);
        Skeleton mixed(data), alone(data);
        const int at = 12, frames = at + 30;
        play(data, 0.2f, {{0, p.from}, {at, p.to}}, frames, &mixed);
        play(data, 0.2f, {{0, p.to}}, frames - at, &alone);
        for (size_t i = 0; i < data->slots.size(); ++i) {
            EXPECT_EQ(mixed.getSlots()[i].attachment, alone.getSlots()[i].attachment) << data->slots[i].name;
            EXPECT_EQ(mixed.getDrawOrder()[i]->data->index, alone.getDrawOrder()[i]->data->index) << "draw order " << i;
        }
    }
}

// A mirrored bone takes its new side on the first frame of the mix and keeps its size.
TEST(SkeletonMix, NegativeScaleFlipsAtOnce) {
    struct Flip {
        const char* rig;
        bool fixture;
        const char* bone;
        const char* from;
        const char* to;
        float sign;
    } flips[] = {
        {"mix", true, "flag", "right", "left", -1},
        {"mix", true, "flag", "left", "right", 1},
        {"Indicator/Indicator_1", false, "board", "Right", "Left", -1},
        {"Indicator/Indicator_1", false, "board", "Left", "Right", 1},
    };
    for (const Flip& f : flips) {
        SCOPED_TRACE(std::string(f.rig) + " " + f.from + "->" + f.to);
        auto data = load(f.fixture ? kFixtures + f.rig : kRigs + f.rig, !f.fixture);
        ASSERT_TRUE(data);
        Skeleton sk(data);
        auto stateData = std::make_shared<AnimationStateData>(data);
        stateData->setDefaultMix(0.2f);
        AnimationState state(stateData);
        state.setAnimation(0, f.from, true);
        state.update(0);
        state.apply(sk);
        state.setAnimation(0, f.to, true);
        for (int frame = 0; frame < 15; ++frame) {
            state.update(kDt);
            state.apply(sk);
            EXPECT_NEAR(sk.findBone(f.bone)->scaleX, f.sign, 1e-4) << "frame " << frame;
        }
    }
}

// An interrupted crossfade nests as the format describes its multiple mixing: A mixed with B, and
// that result mixed with C, each mix going on from where it stood. A property all three key is
// lerp(lerp(A, B, mB), C, mC); one that A and B key but C does not fades from that blend to the
// setup pose with C's mix; one only A keys fades out with both. Held, not dipped: a property the
// next entry keys is never pulled towards the setup pose on the way. (Which entries key a property is
// decided per timeline: a two-channel translate counts as keyed by a newer entry keying either.)
TEST(SkeletonMix, AnInterruptedCrossfadeNestsAsTheFormatDescribes) {
    const char* rig = R"({
"skeleton": { "spine": "4.1.24" },
"bones": [ { "name": "root" }, { "name": "b", "parent": "root" } ],
"animations": {
  "A": { "bones": { "b": { "translatex": [ { "value": 10 } ], "translatey": [ { "value": 10 } ],
                           "scalex": [ { "value": 3 } ] } } },
  "B": { "bones": { "b": { "translatex": [ { "value": 20 } ], "translatey": [ { "value": 20 } ] } } },
  "C": { "bones": { "b": { "translatex": [ { "value": 40 } ] } } }
}
})";
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(rig, "nest.json");
    ASSERT_TRUE(data) << json.getError();
    auto stateData = std::make_shared<AnimationStateData>(data);
    stateData->setDefaultMix(1);
    AnimationState state(stateData);
    Skeleton sk(data);
    auto pose = [&](float dt) {
        state.update(dt);
        state.apply(sk);
        sk.updateWorldTransform();
    };
    state.setAnimation(0, "A", true);
    pose(0);
    state.setAnimation(0, "B", true);
    pose(0.5f);  // B half way in
    state.setAnimation(0, "C", true);
    pose(0.25f);  // B's mix at 0.75, C's at 0.25
    auto lerp = [](float a, float b, float t) { return a + (b - a) * t; };
    const Bone& b = *sk.findBone("b");
    const float mB = 0.75f, mC = 0.25f;
    EXPECT_NEAR(b.x, lerp(lerp(10, 20, mB), 40, mC), 1e-4);
    EXPECT_NEAR(b.y, lerp(lerp(10, 20, mB), 0, mC), 1e-4);
    EXPECT_NEAR(b.scaleX, lerp(lerp(3, 1, mB), 1, mC), 1e-4);
}

}  // namespace
