// A table view keeps only the cells in view, recycling the ones that scroll out through
// dequeueCell; dragging moves it, a release keeps the speed and decelerates, and past an end it
// springs back.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Scene.h"
#include "engine/scene/TableView.h"
#include "support/GameDriver.h"

using namespace engine;
using testsupport::GameDriver;

namespace {

// 100 cells of 50 x 80; each cell's tag says which index it was last filled for.
struct Source : TableViewDataSource {
    // Counts only the cells made because dequeueCell had none to offer, so it measures how well
    // recycling works.
    int created = 0;
    ptrdiff_t numberOfCellsInTableView(TableView*) override { return 100; }
    Size cellSizeForTable(TableView*) override { return Size(50, 80); }
    TableViewCell* tableCellAtIndex(TableView* table, ptrdiff_t idx) override {
        TableViewCell* cell = table->dequeueCell();
        if (!cell) {
            cell = TableViewCell::create();
            ++created;
        }
        // Set on new and recycled cells alike: a recycled one still carries the tag of the index
        // it served before.
        cell->setTag(static_cast<int>(idx));
        return cell;
    }
};

}  // namespace

TEST(TableView, OnlyCellsInViewExistAndScrolledOutOnesAreReused) {
    GameDriver game;
    Source source;
    RefPtr<TableView> table(TableView::create(&source, Size(200, 80)));
    EXPECT_EQ(table->getVisibleCellCount(), 4u);
    // The view's width less the content's: 200 - 100 * 50 = -4800.
    EXPECT_FLOAT_EQ(table->minContainerOffset().x, -4800);
    // Steps of 7 against cells of 50 meet both aligned and partly scrolled positions.
    for (float offset = 0; offset > -3000; offset -= 7) {
        table->setContentOffset(Vec2(offset, 0));
        // The expected range of cells. At offset 0 it is 0 to 3, four cells; at -7 the right edge
        // is at 206.99, giving 0 to 4, five cells. Using 199.99 instead of 200 leaves out a cell
        // that merely touches the right edge.
        ptrdiff_t first = static_cast<ptrdiff_t>(std::floor(-offset / 50));
        ptrdiff_t last = static_cast<ptrdiff_t>(std::floor((-offset + 199.99f) / 50));
        ASSERT_EQ(table->getVisibleCellCount(), static_cast<size_t>(last - first + 1)) << "offset " << offset;
        for (ptrdiff_t i = first; i <= last; ++i) {
            TableViewCell* cell = table->cellAtIndex(i);
            ASSERT_NE(cell, nullptr) << "offset " << offset << " index " << i;
            EXPECT_EQ(cell->getIdx(), i);
            EXPECT_EQ(cell->getTag(), i) << "refilled by the data source";
            EXPECT_FLOAT_EQ(cell->getPositionX(), 50.0f * static_cast<float>(i));
        }
        // At the start this asks for index -1, which must also give null.
        EXPECT_EQ(table->cellAtIndex(first - 1), nullptr);
    }
    // Five is enough only if a cell that leaves is queued before the entering one is requested:
    // going from offset -49 to -56, cell 0 has to be free when cell 5 is asked for.
    EXPECT_LE(source.created, 5) << "a screenful of cells, plus the one half in view";
    table->setContentOffset(Vec2(-99999, 0));  // clamped to the last cell
    EXPECT_FLOAT_EQ(table->getContentOffset().x, -4800);
    EXPECT_NE(table->cellAtIndex(99), nullptr);
}

TEST(TableView, DragDeceleratesAndBouncesBack) {
    GameDriver game;
    Source source;
    Scene* scene = Scene::create();
    TableView* table = TableView::create(&source, Size(200, 80));
    table->setPosition(50, 50);
    scene->addChild(table);
    game.run(scene);
    game.step();

    // Drags in six equal moves with a frame after each, so the table sees a steady speed: -150
    // makes 25 a frame. The finger lifts where the last move ended. The start, (150, 90), is the
    // middle of the table, which covers x 50 to 250 and y 50 to 130.
    auto drag = [&](float dx) {
        Vec2 p(150, 90);
        game.touchDown(p);
        game.step();
        for (int i = 1; i <= 6; ++i) {
            game.touchMove(p + Vec2(dx * static_cast<float>(i) / 6, 0));
            game.step();
        }
        game.touchUp(p + Vec2(dx, 0));
        game.step();
    };

    drag(-150);
    float released = table->getContentOffset().x;
    EXPECT_LT(released, -100);
    game.step(10);
    EXPECT_LT(table->getContentOffset().x, released - 20) << "keeps going after the release";
    // Enough frames for the glide to die out; where it stops isn't fixed, only that it lies within
    // the scroll range.
    game.step(300);
    EXPECT_FALSE(table->isMoving());
    float settled = table->getContentOffset().x;
    EXPECT_LE(settled, 0);
    EXPECT_GE(settled, -4800);

    table->setContentOffset(Vec2());
    drag(100);  // past the first cell
    // Half of 100 is 50. The bounds are loose because the frame stepped after the release may
    // already have begun the spring back.
    EXPECT_GT(table->getContentOffset().x, 10) << "follows past the end";
    EXPECT_LT(table->getContentOffset().x, 60) << "at half the finger's movement";
    game.step(120);
    EXPECT_FLOAT_EQ(table->getContentOffset().x, 0) << "sprang back";
    EXPECT_FALSE(table->isMoving());
}
