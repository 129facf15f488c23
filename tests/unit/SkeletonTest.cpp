/*
 * Checks the skeleton runtime from the bottom up: JSON text and atlas pages first, then the
 * loader, then posing, timelines, playback and constraints. Most tests read the shared fixture
 * through loadFixture or parse a small rig written inline, build a Skeleton on that data, and
 * compare bones or slot corners with numbers worked out by hand. Posing goes in a fixed order: an
 * animation is applied to the local pose, then updateWorldTransform has to run before any world
 * position or corner is read. Playback tests add an update of the AnimationState before each
 * apply.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/Json.h"
#include "engine/skeleton/AngleWrap.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoundingBoxAttachment.h"
#include "engine/skeleton/RegionAttachment.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonJson.h"
#include "support/TestFiles.h"

using namespace engine;
using namespace engine::skel;

namespace {

// Ends with a slash, so file names are appended to it directly.
const std::string kDir = std::string(IRONLEAP_TEST_DATA) + "/skeleton/";

// Parses atlas and rig afresh on each call, so a test can change what it gets without touching
// another. A function that returns a value can't use the ASSERT macros, so failures here are only
// recorded; callers must check the returned pointer themselves before using it.
std::shared_ptr<SkeletonData> loadFixture() {
    auto atlas = std::make_shared<Atlas>();
    EXPECT_TRUE(atlas->parse(testsupport::readFile(kDir + "test.atlas"), kDir, "test.atlas")) << atlas->getError();
    SkeletonJson json(atlas);
    auto data = json.readSkeletonData(testsupport::readFile(kDir + "test.json"), "test.json");
    EXPECT_TRUE(data) << json.getError();
    return data;
}

// World positions of a region's four corners, in the order computeWorldVertices writes them.
struct Corners {
    Vec2 p[4];
};

// Reads the bone's world transform as it stands, so updateWorldTransform must have run since the
// last change of pose. The type check comes before the cast because a slot may also hold a mesh or
// a bounding box; in that case, or with no slot or attachment, the corners come back without
// having been computed.
Corners slotCorners(Skeleton& sk, const char* slot) {
    Slot* s = sk.findSlot(slot);
    Corners c;
    if (!s || !s->attachment || s->attachment->getType() != Attachment::Type::Region) return c;
    float v[8];
    // Offset 0 and stride 2 pack the corners tightly: x at even places, y at odd ones, eight
    // floats in all.
    static_cast<RegionAttachment*>(s->attachment)->computeWorldVertices(*s->bone, v, 0, 2);
    for (int i = 0; i < 4; ++i) c.p[i] = Vec2(v[i * 2], v[i * 2 + 1]);
    return c;
}

// The list may hold at most four points, the size of the array; a shorter one compares only the
// leading corners.
void expectCorners(const Corners& c, std::initializer_list<Vec2> want) {
    int i = 0;
    for (const Vec2& w : want) {
        EXPECT_NEAR(c.p[i].x, w.x, 1e-3) << "corner " << i;
        EXPECT_NEAR(c.p[i].y, w.y, 1e-3) << "corner " << i;
        ++i;
    }
}

// Value of a Bézier from (0, 0) to (1, 1) with control points (x1, y1), (x2, y2) at x = t.
float bezierAt(float x1, float y1, float x2, float y2, float t) {
    // The cubic Bernstein sum with the end points put in: the term for 0 drops out and the one for
    // 1 leaves s * s * s.
    auto b = [](float p1, float p2, float s) {
        return 3 * (1 - s) * (1 - s) * s * p1 + 3 * (1 - s) * s * s * p2 + s * s * s;
    };
    // Finds the curve parameter whose x is t by bisection, which needs x to grow with s; control
    // points with x between 0 and 1 ensure that. Sixty halvings are more than a float can resolve.
    // At t = 0 the lower bound never moves, so the result is exactly 0.
    float lo = 0, hi = 1;
    for (int i = 0; i < 60; ++i) {
        float mid = (lo + hi) / 2;
        (b(x1, x2, mid) < t ? lo : hi) = mid;
    }
    return b(y1, y2, lo);
}

}  // namespace

TEST(Json, ParsesValuesAndRejectsHostileText) {
    Json doc;
    ASSERT_TRUE(doc.parse(R"( {"a": [1, -2.5e1, true, null], "s": "x\"\u00e9\ud83d\ude00", "o": {}} )"));
    JsonValue r = doc.root();
    EXPECT_EQ(r["a"].size(), 4u);
    EXPECT_FLOAT_EQ((*(++r["a"].begin())).asFloat(), -25);
    EXPECT_EQ(r["s"].asString(), "x\"\xC3\xA9\xF0\x9F\x98\x80");
    EXPECT_TRUE(r["o"].isObject());
    // Looking inside a missing value gives another missing value, so a chain of lookups needs no
    // checks and ends in the caller's default.
    EXPECT_EQ(r["missing"]["deeper"].asInt(7), 7);

    // The brackets are never closed, so the depth limit has to stop the parser before it reaches
    // the end of the text.
    std::string deep(200, '[');
    struct Case {
        std::string text;
        const char* error;
    } bad[] = {
        {deep, "nesting too deep"},
        {"{\"a\": }", "line 1, column 7"},
        {"{\"a\": 1,\n \"b\" 2}", "line 2, column 6: expected ':'"},
        {"[1e999]", "out of range"},
        {"[-inf]", "bad number"},
        {"\"abc", "unterminated string"},
        {"[1] 2", "text after the document"},
        {"", "unexpected end"},
    };
    // One Json object takes every text, starting with a document already in it, so each failure
    // must also drop the old root. Columns count from 1: in the second text the stray brace is the
    // seventh character.
    for (const auto& c : bad) {
        EXPECT_FALSE(doc.parse(c.text));
        EXPECT_NE(doc.getError().find(c.error), std::string::npos) << c.text << " -> " << doc.getError();
        EXPECT_TRUE(doc.root().isMissing());
    }
}

TEST(Atlas, ReadsBothLayouts) {
    // Both texts describe the same region and must give the same numbers. This layout spreads them
    // over xy, size, orig and offset, and marks the quarter turn with "true".
    const char* older =
        "\nhero.png\nsize: 64,32\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\nhead\n  rotate: true\n"
        "  xy: 2, 4\n  size: 10, 6\n  orig: 12, 8\n  offset: 1, 2\n  index: -1\n";
    // Here bounds holds position and size together, offsets holds the trim offset and then the
    // original size, and the turn is given in degrees.
    const char* newer =
        "hero.png\n\tsize: 64, 32\n\tfilter: Nearest, Nearest\nhead\n\trotate: 90\n\tbounds: 2, 4, 10, 6\n"
        "\toffsets: 1, 2, 12, 8\n";
    for (const char* text : {older, newer}) {
        Atlas a;
        ASSERT_TRUE(a.parse(text, "dir", "hero.atlas")) << a.getError();
        ASSERT_EQ(a.getPages().size(), 1u);
        EXPECT_EQ(a.getPages()[0].path, "dir/hero.png");
        const AtlasRegion* r = a.findRegion("head");
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->degrees, 90);
        // Width stays that of the upright image, 10, although the turned region is only 6 wide on
        // the page.
        EXPECT_EQ(r->width, 10);
        EXPECT_FLOAT_EQ(r->originalWidth, 12);
        EXPECT_FLOAT_EQ(r->offsetY, 2);
        // Rotated: the region takes 6 x 10 pixels on the page.
        EXPECT_FLOAT_EQ(r->u2, (2 + 6) / 64.0f);
        EXPECT_FLOAT_EQ(r->v2, (4 + 10) / 32.0f);
    }
    Atlas bad;
    EXPECT_FALSE(bad.parse("p.png\nsize: 64, 32\nr\nbounds: 1, 2, x, 4\n", "", "bad.atlas"));
    EXPECT_EQ(bad.getError(), "bad.atlas line 4: bad bounds");
}

TEST(SkeletonJson, ReadsTheFixture) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->bones.size(), 3u);
    EXPECT_EQ(data->slots.size(), 3u);
    EXPECT_EQ(data->skins.size(), 2u);
    EXPECT_EQ(data->animations.size(), 5u);
    EXPECT_EQ(data->slots[2].color.a, 128 / 255.0f);
    // The (empty) mesh and the bounding box are both kept.
    ASSERT_NE(data->defaultSkin->find(2, "blade"), nullptr);
    // The first argument is the slot's index, the second the attachment's name within that slot.
    EXPECT_EQ(data->defaultSkin->find(2, "blade")->attachment->getType(), Attachment::Type::Mesh);
    auto* box = data->defaultSkin->find(2, "hitbox");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->attachment->getType(), Attachment::Type::BoundingBox);
    EXPECT_FLOAT_EQ(data->findAnimation("swing")->getDuration(), 1);
}

TEST(SkeletonJson, BadFilesNameTheFault) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{}", "no \"bones\" array"},
        {R"({"bones":[{"name":"a"},{"name":"b","parent":"zz"}]})",
         "bone 1 \"b\": parent \"zz\" is not an earlier bone"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"q"}]})", "slot 0 \"s\": unknown bone"},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"skins":[{"name":"default","attachments":{"s":{"x":{"path":"nope"}}}}]})",
         "region \"nope\" is not in the atlas"},
        {R"({"bones":[{"name":"a"}],"animations":{"run":{"bones":{"ghost":{}}}}})",
         "animation \"run\": unknown bone \"ghost\""},
        {R"({"bones":[{"name":"a"}],"slots":[{"name":"s","bone":"a"}],"animations":{"x":{"drawOrder":[{"offsets":[{"slot":"s","offset":5}]}]}}})",
         "out of range"},
        {R"({"bones":[{"name":"a"}],"animations":{"x":{"events":[{"name":"nope"}]}}})", "unknown event \"nope\""},
        {"{\"bones\": [", "test.json: line 1"},
    };
    // Holds a single region, "r", so the case asking for "nope" fails on the name and not for want
    // of an atlas.
    auto atlas = std::make_shared<Atlas>();
    ASSERT_TRUE(atlas->parse("p.png\nr\n", "", "a"));
    for (const auto& c : cases) {
        // A new reader for each case, so a message left by an earlier one can't satisfy the
        // search.
        SkeletonJson json(atlas);
        EXPECT_FALSE(json.readSkeletonData(c.json, "test.json")) << c.error;
        EXPECT_NE(json.getError().find(c.error), std::string::npos) << json.getError();
    }
}

// The trim in numbers: the 20 x 40 original centred at (0, 20) has its lower left at (-10, 0);
// adding the offset (5, 10) gives (-5, 10), and the packed 10 x 20 reaches from there to (5, 30).
TEST(Skeleton, SlotCornersFollowTheBonesAndTheTrim) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    sk.updateWorldTransform();
    // "body" is trimmed: 10 x 20 packed at (5, 10) inside its 20 x 40 original, centred at (0, 20).
    expectCorners(slotCorners(sk, "body"), {{-5, 10}, {-5, 30}, {5, 30}, {5, 10}});
    // "sword" sits 5 along the hand at (30, 0), turned 90 degrees: corners BL, UL, UR, BR.
    expectCorners(slotCorners(sk, "weapon"), {{37, -5}, {33, -5}, {33, 5}, {37, 5}});

    // Half a second of "swing" turns the arm 45 degrees; the hand and sword follow it.
    AnimationState state(std::make_shared<AnimationStateData>(data));
    state.setAnimation(0, "swing", false);
    state.update(0.5f);
    state.apply(sk);
    sk.updateWorldTransform();
    Bone* hand = sk.findBone("hand");
    // Sine and cosine of 45 degrees alike. The arm turns about (10, 0) and the hand sits 20 along
    // it, which gives about (24.14, 14.14).
    const float r = std::sqrt(0.5f);
    EXPECT_NEAR(hand->worldX, 10 + 20 * r, 1e-4);
    EXPECT_NEAR(hand->worldY, 20 * r, 1e-4);
    EXPECT_NEAR(hand->getWorldRotationX(), 45, 1e-4);
    // Takes a point in the hand's space to the world by a 45 degree turn and a shift. The sword's
    // first corner, at (37, -5) with the hand at (30, 0), is (7, -5) here and lands (12r, 2r) from
    // the hand.
    auto at = [&](float lx, float ly) { return Vec2(hand->worldX + (lx - ly) * r, hand->worldY + (lx + ly) * r); };
    expectCorners(slotCorners(sk, "weapon"), {at(7, -5), at(3, -5), at(3, 5), at(7, 5)});

    // A weighted-free bounding box is in the same space.
    ASSERT_TRUE(sk.setAttachment("weapon", "hitbox"));
    // Room for three vertices, two floats each; the second vertex is the one checked.
    float v[6];
    static_cast<BoundingBoxAttachment*>(sk.findSlot("weapon")->attachment)
        ->computeWorldVertices(sk, *sk.findSlot("weapon"), v);
    EXPECT_NEAR(v[2], at(10, 0).x, 1e-4);
    EXPECT_NEAR(v[3], at(10, 0).y, 1e-4);
}

TEST(Skeleton, SkinSwitchFallsBackToTheDefaultSkin) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    // Looks the slot up on each call, so it sees the attachment the latest skin gave it. The cast
    // is unchecked and holds only for slots showing a region.
    auto path = [&](const char* slot) { return static_cast<RegionAttachment*>(sk.findSlot(slot)->attachment)->path; };
    EXPECT_EQ(path("body"), "body");
    ASSERT_TRUE(sk.setSkin("red"));
    EXPECT_EQ(path("body"), "body_red");
    EXPECT_EQ(path("weapon"), "sword");  // not in "red": from the default skin
    // An unknown skin is refused, but "red" does not stay on: the body is back to the default
    // skin's image.
    EXPECT_FALSE(sk.setSkin("blue"));
    EXPECT_EQ(path("body"), "body");
}

TEST(Timelines, CurvesLinearSteppedAndBezier) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    // The same curve written the older way: normalised control points beside the key.
    const char* older = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"},{"name":"arm","parent":"root"}],
        "animations":{"curves":{"bones":{"arm":{"rotate":[{"angle":0,"curve":0.25,"c2":0,"c3":0.75},{"time":1,"angle":90}]}}}}})";
    // No atlas is needed, as the rig has no attachments. The key leaves out its fourth control
    // value, which must be read as 1 to match the curve expected below.
    SkeletonJson json(nullptr);
    auto legacy = json.readSkeletonData(older, "older.json");
    ASSERT_TRUE(legacy) << json.getError();

    // The stepped channel holds 0 until its next key, even at 0.9, and jumps to 10 at 1; the
    // linear one runs from 1 to 2.
    struct Case {
        float t;
        float translateX, scaleY;
    } cases[] = {{0, 0, 1}, {0.25f, 0, 1.25f}, {0.5f, 0, 1.5f}, {0.9f, 0, 1.9f}, {1, 10, 2}};
    for (const auto& c : cases) {
        Skeleton sk(data);
        // Applied directly to a new skeleton at full weight, so no track time, mix or earlier pose
        // enters the result.
        data->findAnimation("curves")->apply(sk, -1, c.t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_FLOAT_EQ(sk.findBone("root")->x, c.translateX) << "stepped at " << c.t;
        EXPECT_NEAR(sk.findBone("hand")->scaleY, c.scaleY, 1e-5) << "linear at " << c.t;
        // The keys are one second and 90 degrees apart, so time serves as the curve's x. At 0.5
        // the symmetric curve gives 0.5, hence 45 degrees.
        float want = 90 * bezierAt(0.25f, 0, 0.75f, 1, c.t);
        EXPECT_NEAR(sk.findBone("arm")->rotation, want, 1e-3) << "bezier at " << c.t;

        Skeleton old(legacy);
        legacy->findAnimation("curves")->apply(old, -1, c.t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_NEAR(old.findBone("arm")->rotation, want, 1e-3) << "older bezier at " << c.t;
    }
}

// A lopsided curve, keyed the 4.x way (handles in seconds and degrees): 0 to 100 degrees over 2 s
// with handles (0.2 s, 80) and (1.9 s, 100). Each value is the curve's y where its x equals the
// time: s solved from x(s) = 3(1-s)^2 s 0.2 + 3(1-s) s^2 1.9 + 2 s^3 = t by bisection to double
// precision, then y(s) = 3(1-s)^2 s 80 + 3(1-s) s^2 100 + 100 s^3 (t 0.5: s 0.2994720, y 56.80456).
TEST(Timelines, BezierIsTheCurvesValueAtItsTime) {
    const char* rig = R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"root"},{"name":"arm","parent":"root"}],
        "animations":{"ease":{"bones":{"arm":{"rotate":[{"curve":[0.2,80,1.9,100]},{"time":2,"value":100}]}}}}})";
    // The rig's first key states neither time nor value, so both have to be read as 0.
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(rig, "ease.json");
    ASSERT_TRUE(data) << json.getError();
    // A straight line would give 25 degrees at 0.5, where the curve is already at 56.8.
    struct Case {
        float t, want;
    } cases[] = {{0, 0},          {0.1f, 21.961634f}, {0.5f, 56.804561f},
                 {1, 78.762434f}, {1.5f, 92.248696f}, {1.99f, 99.964448f},
                 {2, 100}};
    for (const auto& c : cases) {
        Skeleton sk(data);
        data->findAnimation("ease")->apply(sk, -1, c.t, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
        EXPECT_NEAR(sk.findBone("arm")->rotation, c.want, 1e-3) << "at " << c.t;
    }
}

TEST(Timelines, SlotAttachmentColourAndDrawOrder) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    const Animation* blink = data->findAnimation("blink");
    blink->apply(sk, -1, 0.25f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_NE(sk.findSlot("weapon")->attachment, nullptr);
    EXPECT_NEAR(sk.findSlot("weapon")->color.a, 0.75f, 1e-5);
    EXPECT_EQ(sk.getDrawOrder()[0]->data->name, "body");
    // Continues on the same skeleton, with the previous time passed as the last one, as playback
    // would.
    blink->apply(sk, 0.25f, 0.75f, false, nullptr, 1, MixBlend::Setup, MixDirection::In);
    EXPECT_EQ(sk.findSlot("weapon")->attachment, nullptr);
    // "body" moved two places back: Body_Box, weapon, body.
    EXPECT_EQ(sk.getDrawOrder()[0]->data->name, "Body_Box");
    EXPECT_EQ(sk.getDrawOrder()[2]->data->name, "body");
    // Must restore both things the animation changed, the attachment and the draw order.
    sk.setSlotsToSetupPose();
    EXPECT_EQ(sk.findSlot("weapon")->attachmentKey, "sword");
    EXPECT_EQ(sk.getDrawOrder()[0]->data->name, "body");
}

TEST(AnimationState, MixHalfwayBlendsTheTwoPoses) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    auto stateData = std::make_shared<AnimationStateData>(data);
    // Set for going from "low" to "high" only.
    ASSERT_TRUE(stateData->setMix("low", "high", 0.4f));
    AnimationState state(stateData);
    state.setAnimation(0, "low", true);
    state.update(0);
    state.apply(sk);
    state.setAnimation(0, "high", true);
    // 0.2 s of a 0.4 s mix puts the weight at one half.
    state.update(0.2f);
    state.apply(sk);
    // Half of the way from 0 to 90 degrees; the hand's offset only "high" keys is half in too.
    EXPECT_NEAR(sk.findBone("arm")->rotation, 45, 1e-4);
    // The hand rests at 20 and "high" moves it by 4, so half the mix adds 2.
    EXPECT_NEAR(sk.findBone("hand")->x, 20 + 2, 1e-4);
    state.update(0.2f);
    state.apply(sk);
    EXPECT_NEAR(sk.findBone("arm")->rotation, 90, 1e-4);
    state.update(0.1f);  // the mix is over: "low" is let go
    EXPECT_EQ(state.getCurrent(0)->getMixingFrom(), nullptr);
}

TEST(AnimationState, EventsOncePerLoopAndListenerOrder) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    std::vector<std::string> log;
    state.setListener([&](AnimationState&, EventType type, TrackEntry* e, const Event* ev) {
        // Indexed by the event type's number, so the names must stay in the enum's order.
        const char* names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
        std::string line = names[static_cast<int>(type)];
        if (ev)
            line += " " + ev->data->name + " " + std::to_string(ev->intValue) + " " + ev->stringValue + " @" +
                    std::to_string(e->getTrackTime());
        log.push_back(line);
    });
    state.setAnimation(0, "swing", true);
    // An eighth is exact in binary, so the steps land precisely on 0.5, 1 and so on, and the
    // logged times can be compared as text. The event at 1.5 shows that track time keeps growing
    // across loops.
    for (int i = 0; i < 24; ++i) {  // 3 s in steps of 1/8
        state.update(0.125f);
        state.apply(sk);
    }
    std::vector<std::string> want = {"start",    "event hit 7 pow @0.500000", "complete", "event hit 7 pow @1.500000",
                                     "complete", "event hit 7 pow @2.500000", "complete"};
    EXPECT_EQ(log, want);
    log.clear();
    state.setAnimation(0, "low", false);
    state.update(0.1f);
    state.apply(sk);
    // No apply follows, so the last callbacks must already have been delivered by this update.
    state.update(0.1f);
    EXPECT_EQ(log, (std::vector<std::string>{"interrupt", "start", "complete", "end", "dispose"}));
}

TEST(AnimationState, QueuedAnimationStartsWhenThePreviousEnds) {
    auto data = loadFixture();
    ASSERT_TRUE(data);
    Skeleton sk(data);
    AnimationState state(std::make_shared<AnimationStateData>(data));
    state.setAnimation(0, "swing", false);
    // A delay of 0 asks to start when the entry before it ends; it is resolved at once to that
    // animation's one second.
    TrackEntry* next = state.addAnimation(0, "high", true, 0);
    ASSERT_NE(next, nullptr);
    EXPECT_FLOAT_EQ(next->getDelay(), 1);
    // Nine steps make 1.125 s, one step past the switch at 1 s.
    for (int i = 0; i < 9; ++i) {
        state.update(0.125f);
        state.apply(sk);
    }
    EXPECT_EQ(state.getCurrent(0)->getAnimation()->getName(), "high");
    EXPECT_NEAR(sk.findBone("arm")->rotation, 90, 1e-4);
    // Clearing must take effect at once, with time stopped and no further update.
    state.setTimeScale(0);
    state.clearTracks();
    EXPECT_EQ(state.getCurrent(0), nullptr);
}

// Angles are wrapped into one turn without the library's remainder, to the same bits.
TEST(Skeleton, AngleWrapIsTheLibrarysRemainder) {
    // A fixed seed and wrapping unsigned arithmetic give the same numbers on every run.
    uint32_t seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    // Includes both zeros and exact half turns, where the remainder rounds to the even count of
    // turns: 540 / 360 is 1.5, taken as 2, giving -180, while 900 / 360 is 2.5, also taken as 2,
    // giving 180. The loop below relies on there being twelve.
    const float edges[] = {0.0f, -0.0f, 180, -180, 540, -540, 900, 359.99997f, 1e9f, -3e7f, 3.1415927f, -9.424778f};
    for (int i = 0; i < 200000; ++i) {
        float x;
        if (i < 12) x = edges[i];
        else if (i % 2) x = static_cast<float>(static_cast<int32_t>(next() % 4000001) - 2000000) / 997.0f;
        else x = static_cast<float>(static_cast<int32_t>(next() % 20001) - 10000) * 180.0f;
        // Odd rounds bring fractions up to about 2006 either way, even rounds whole multiples of
        // 180 that often fall on a tie.
        for (float period : {360.0f, 2 * 3.14159265358979323846f}) {
            const float got = wrapAngle(x, period), want = std::remainder(x, period);
            // Compares bytes because == would accept 0 for -0.
            ASSERT_EQ(std::memcmp(&got, &want, sizeof got), 0)
                << x << " in turns of " << period << ": " << got << " vs " << want;
        }
    }
}

// Each bone's world matrix is made once per frame, after the constraints above it: an IK whose
// target hangs below a bone that a transform constraint turns reads the turned target, and the
// bones below both follow them.
TEST(Skeleton, ConstraintsSeeBonesMovedByTheConstraintsBeforeThem) {
    // The transform constraint switches off every mix it names, leaving the rotation to act. The
    // target, "tip", is not constrained itself; it moves only because its parent "mast" does.
    const char* rig = R"({"skeleton":{"spine":"4.1.24"},"bones":[{"name":"root"},
        {"name":"lead","parent":"root","rotation":90},{"name":"mast","parent":"root"},
        {"name":"tip","parent":"mast","x":10},{"name":"arm","parent":"root","length":5},
        {"name":"hand","parent":"arm","x":5}],
        "transform":[{"name":"turn","bones":["mast"],"target":"lead","mixX":0,"mixY":0,"mixScaleX":0,"mixScaleY":0,"mixShearY":0}],
        "ik":[{"name":"reach","order":1,"bones":["arm"],"target":"tip"}]})";
    SkeletonJson json(nullptr);
    auto data = json.readSkeletonData(rig, "order.json");
    ASSERT_TRUE(data) << json.getError();
    Skeleton sk(data);
    sk.updateWorldTransform();
    // The mast turned up, so its tip is at (0, 10); the arm points there and its hand follows.
    EXPECT_NEAR(sk.findBone("tip")->worldX, 0, 1e-4);
    EXPECT_NEAR(sk.findBone("tip")->worldY, 10, 1e-4);
    // Had the IK read the tip where it was before the mast turned, at (10, 0), the arm would lie
    // at 0 degrees and the hand at (5, 0).
    EXPECT_NEAR(sk.findBone("arm")->getWorldRotationX(), 90, 1e-3);
    EXPECT_NEAR(sk.findBone("hand")->worldX, 0, 1e-4);
    EXPECT_NEAR(sk.findBone("hand")->worldY, 5, 1e-4);
}
