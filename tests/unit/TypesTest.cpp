/*
 * Checks rectangle overlap, the affine inverse, Value conversions and copies, and the lifetime of
 * autoreleased objects; the last of these relies on a process-wide pool, which it empties before
 * counting.
 */
#include <gtest/gtest.h>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/base/Value.h"

using namespace engine;

TEST(Rect, TouchingEdgesAndCornersIntersect) {
    struct Case {
        Rect a, b;
        bool hit;
    } cases[] = {
        {{0, 0, 10, 10}, {10, 0, 5, 5}, true},                                             // shared edge
        {{0, 0, 10, 10}, {10, 10, 5, 5}, true},                                            // shared corner
        {{0, 0, 10, 10}, {10.01f, 0, 5, 5}, false}, {{0, 0, 10, 10}, {2, 2, 1, 1}, true},  // contained
        {{0, 0, 10, 10}, {0, -5.5f, 10, 5}, false},
    };
    // Both orders are checked, so the overlap test must be symmetric.
    for (auto& c : cases) {
        EXPECT_EQ(c.a.intersectsRect(c.b), c.hit);
        EXPECT_EQ(c.b.intersectsRect(c.a), c.hit);
    }
}

TEST(AffineTransform, InverseUndoesRotateScaleTranslate) {
    AffineTransform t =
        AffineTransform::translation(5, -3) * AffineTransform::rotation(0.7f) * AffineTransform::scaling(2, 0.5f);
    Vec2 p(3, 4);
    Vec2 back = t.inverse().apply(t.apply(p));
    // Rounding in the rotation keeps the round trip from being exact, hence the tolerance.
    EXPECT_NEAR(back.x, 3, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
}

TEST(Value, LenientConversionsAndDeepCopy) {
    EXPECT_EQ(Value("12").asInt(), 12);
    EXPECT_EQ(Value(3.7).asInt(), 3);
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("0").asBool());
    ValueMap m{{"a", Value(1)}};
    Value v(m);
    Value copy = v;
    // Writing through the copy must leave v's entry at 1.
    copy.asValueMap()["a"] = Value(2);
    EXPECT_EQ(v.asValueMap().at("a").asInt(), 1);
    // A number asked for its map gives an empty one.
    EXPECT_TRUE(Value(7).asValueMap().empty());
}

namespace {
// Counts its live instances, so a test can see when the pool or a RefPtr destroys one.
struct Probe : Ref {
    static int alive;
    Probe() { ++alive; }
    ~Probe() override { --alive; }
    bool init() { return true; }
};
int Probe::alive = 0;
}  // namespace

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    AutoreleasePool::getInstance().clear();
    Probe* a = createAutoreleased<Probe>();
    RefPtr<Probe> kept = createAutoreleased<Probe>();
    EXPECT_EQ(Probe::alive, 2);
    AutoreleasePool::getInstance().clear();
    // The unretained object is gone; kept's own reference carries the other past the drain.
    EXPECT_EQ(Probe::alive, 1);
    (void)a;
    kept.reset();
    EXPECT_EQ(Probe::alive, 0);
}
