// TableView: a horizontal list of cells in a clipped view of a given size, built on demand from a
// data source. Only the cells that overlap the view exist; a cell that scrolls out goes to a
// reuse queue that the data source draws from (dequeueCell), so a list of any length costs a
// screenful of cells. The content offset is the position of the cells' container: 0 shows the
// first cell at the left edge, (view width − content width) the last at the right edge.
//
// Dragging moves the list with the finger; released, it keeps its speed and decelerates. Past
// either end it follows at half the finger's movement and springs back (bounce) when let go; with
// bouncing off it stops at the ends.
#pragma once
#include <cstddef>
#include <deque>
#include <map>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/TableViewCell.h"
#include "engine/scene/TableViewDataSource.h"

namespace engine {

class ClippingNode;
class DrawNode;
class Touch;

class TableView : public Node {
public:
    enum class Direction { HORIZONTAL };

    static TableView* create(TableViewDataSource* source, const Size& viewSize);
    bool init(TableViewDataSource* source, const Size& viewSize);

    void setDataSource(TableViewDataSource* source) { source_ = source; }
    TableViewDataSource* getDataSource() const { return source_; }
    void setDelegate(TableViewDelegate* d) { delegate_ = d; }
    TableViewDelegate* getDelegate() const { return delegate_; }
    void setDirection(Direction d) { direction_ = d; }
    Direction getDirection() const { return direction_; }

    // Asks the data source again for everything; keeps the offset where it can.
    void reloadData();
    // A cell from the reuse queue, or null when it is empty (then make a new one).
    TableViewCell* dequeueCell();
    // The cell showing idx, if it is in view.
    TableViewCell* cellAtIndex(ptrdiff_t idx) const;
    // Builds the cell for idx again (when its data changed), if it is in view.
    void updateCellAtIndex(ptrdiff_t idx);
    size_t getVisibleCellCount() const { return used_.size(); }

    const Size& getViewSize() const { return viewSize_; }
    void setViewSize(const Size& s);
    Vec2 getContentOffset() const;
    // Out-of-range offsets are clamped unless bouncing allows them for a moment.
    void setContentOffset(const Vec2& offset, bool animated = false);
    Vec2 minContainerOffset() const;
    Vec2 maxContainerOffset() const { return Vec2(); }
    float getContentWidth() const { return positions_.empty() ? 0 : positions_.back(); }
    void setBounceable(bool on) { bounceable_ = on; }
    bool isBounceable() const { return bounceable_; }
    bool isDragging() const { return dragging_; }
    bool isMoving() const { return dragging_ || velocity_ != 0 || animating_ || outOfBounds(); }

    void update(float dt) override;

    bool handleTouchBegan(Touch* touch);
    void handleTouchMoved(Touch* touch);
    void handleTouchEnded(Touch* touch);
    void handleTouchCancelled(Touch* touch);

private:
    void layoutCells();  // creates, recycles and places the cells for the current offset
    void placeCell(TableViewCell* cell, ptrdiff_t idx);
    void setOffsetX(float x);
    bool outOfBounds() const;
    float clampX(float x) const;
    ptrdiff_t indexAtX(float contentX) const;

    TableViewDataSource* source_ = nullptr;
    TableViewDelegate* delegate_ = nullptr;
    Direction direction_ = Direction::HORIZONTAL;
    Size viewSize_;
    ClippingNode* clipper_ = nullptr;
    DrawNode* stencil_ = nullptr;
    Node* container_ = nullptr;
    std::vector<float> positions_;  // left edge of each cell, and the content width at the end
    // Cells in view, by index (sorted), and the reuse queue. Cells out of view stay in the
    // container, hidden, so that scrolling never takes a cell out of the scene and puts it back
    // (which walks and copies its whole subtree); both lists keep their storage, so a steady
    // scroll allocates nothing.
    std::vector<std::pair<ptrdiff_t, RefPtr<TableViewCell>>> used_;
    std::vector<RefPtr<TableViewCell>> freed_;
    std::vector<std::pair<ptrdiff_t, RefPtr<TableViewCell>>>::iterator findUsed(ptrdiff_t idx);
    void recycle(const RefPtr<TableViewCell>& cell);
    bool bounceable_ = true;

    bool dragging_ = false, touchMoved_ = false;
    Vec2 touchStart_;
    float pendingDx_ = 0;  // finger movement since the last update
    float velocity_ = 0;   // points per second
    bool animating_ = false;
    float animFrom_ = 0, animTo_ = 0, animTime_ = 0;
};

}  // namespace engine
