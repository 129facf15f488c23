#include <gtest/gtest.h>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

TEST(NodeTransform, WorldPointsOfANodeUnderATransformedParent) {
    GameDriver game;
    // Parent at (100, 50), scaled 2, so child space is doubled and shifted.
    Node* parent = Node::create();
    parent->setPosition(100, 50);
    parent->setScale(2);
    struct Case {
        Vec2 position, anchor;
        Size size;
        float scaleX, scaleY, rotation;
        Vec2 local, world;  // a point in the child's space and where it lands in the world
    } cases[] = {
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 0, {0, 0}, {100, 50}},
        {{10, 0}, {0.5f, 0.5f}, {10, 20}, 1, 1, 0, {5, 10}, {120, 50}},  // anchor centre sits on position
        {{0, 0}, {0, 0}, {10, 10}, 3, 0.5f, 0, {1, 4}, {106, 54}},
        {{0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {100, 48}},  // clockwise: +x turns to -y
        {{5, 5}, {1, 1}, {4, 2}, -1, 1, 0, {4, 2}, {110, 60}},    // flipped about its top-right anchor
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "case at (" << c.local.x << "," << c.local.y << ")");
        Node* child = Node::create();
        child->setContentSize(c.size);
        child->setAnchorPoint(c.anchor);
        child->setPosition(c.position);
        child->setScale(c.scaleX, c.scaleY);
        child->setRotation(c.rotation);
        parent->addChild(child);
        Vec2 w = child->convertToWorldSpace(c.local);
        EXPECT_NEAR(w.x, c.world.x, 1e-3);
        EXPECT_NEAR(w.y, c.world.y, 1e-3);
        Vec2 back = child->convertToNodeSpace(w);
        EXPECT_NEAR(back.x, c.local.x, 1e-3);
        EXPECT_NEAR(back.y, c.local.y, 1e-3);
        // AR variants measure from the anchor.
        Vec2 ar = child->convertToNodeSpaceAR(w);
        EXPECT_NEAR(ar.x, c.local.x - c.anchor.x * c.size.width, 1e-3);
        EXPECT_NEAR(ar.y, c.local.y - c.anchor.y * c.size.height, 1e-3);
        child->removeFromParent();
    }
}

TEST(NodeTransform, BoundingBoxAndIgnoredAnchor) {
    GameDriver game;
    Node* n = Node::create();
    n->setContentSize(Size(40, 20));
    n->setAnchorPoint(Vec2(0.5f, 0.5f));
    n->setPosition(100, 100);
    n->setRotation(90);
    // A quarter turn about the centre swaps 40x20 into 20x40 around (100,100), so the lower left
    // corner is (90,80).
    Rect box = n->getBoundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-3);
    EXPECT_NEAR(box.origin.y, 80, 1e-3);
    EXPECT_NEAR(box.size.width, 20, 1e-3);
    EXPECT_NEAR(box.size.height, 40, 1e-3);
    // Scenes ignore the anchor: their origin sits on their position.
    Scene* s = Scene::create();
    EXPECT_EQ(s->getContentSize(), Size(568, 320));
    // With a size of 568x320, an anchor that took part would move this point away from zero.
    EXPECT_EQ(s->convertToWorldSpace(Vec2(0, 0)), Vec2(0, 0));
}

TEST(NodeTransform, ChildrenDrawInZThenArrivalOrder) {
    GameDriver game;
    Node* root = Node::create();
    const char* names[] = {"a", "b", "c", "d"};
    // Sorted by z this gives b (-1), d (0), then a and c, which share 1 and keep the order they
    // were added in.
    int z[] = {1, -1, 1, 0};
    for (int i = 0; i < 4; ++i) {
        Node* c = Node::create();
        root->addChild(c, z[i], names[i]);
    }
    root->sortAllChildren();
    std::string order;
    for (Node* c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "bdac");
    root->getChildByName("a")->setLocalZOrder(1);  // re-setting moves it after its equals
    root->sortAllChildren();
    order.clear();
    for (Node* c : root->getChildren()) order += c->getName();
    EXPECT_EQ(order, "bdca");
}
