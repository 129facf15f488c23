/*
 * Scrolls a row of cells by moving one container node and keeps used_ filled with the cells the
 * view shows there. Drags, animations and coasting all move it through setOffsetX, which calls
 * layoutCells; that recycles the cells that left and fetches the new ones from the data source.
 * reloadData builds positions_, the ascending cell edges that layout and tap lookup search. While
 * a finger is down, update only measures its speed; otherwise it runs an animation, coasting or
 * the spring back, in that order of precedence.
 */
#include "engine/scene/TableView.h"

#include <algorithm>
#include <cmath>

#include "engine/event/EventListenerTouchOneByOne.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/EventDispatcher.h"

namespace engine {

namespace {
constexpr float kDecelerationPerFrame = 0.95f;  // of the speed kept per 1/60 s
constexpr float kStopSpeed = 5;                 // points per second
constexpr float kBounceRate = 12;               // of the overshoot closed per second (exponential)
constexpr float kAnimationSeconds = 0.15f;
constexpr float kTapSlop = 10;  // a touch that moves less is a tap
}  // namespace

TableView* TableView::create(TableViewDataSource* source, const Size& viewSize) {
    return createAutoreleased<TableView>(source, viewSize);
}

bool TableView::init(TableViewDataSource* source, const Size& viewSize) {
    source_ = source;
    stencil_ = DrawNode::create();
    clipper_ = ClippingNode::create(stencil_);
    addChild(clipper_);
    container_ = Node::create();
    clipper_->addChild(container_);
    // positions_ is still empty here, so this lays out nothing; the first cells come with
    // reloadData below.
    setViewSize(viewSize);
    scheduleUpdate();

    auto* listener = EventListenerTouchOneByOne::createSwallowingFor(this);
    if (eventDispatcher_) eventDispatcher_->addEventListenerWithSceneGraphPriority(listener, this);
    reloadData();
    return true;
}

void TableView::setViewSize(const Size& s) {
    viewSize_ = s;
    setContentSize(s);
    stencil_->clear();
    // This rectangle is the clipping stencil, so it has to follow the view size or cells would be
    // cut at the old edges.
    stencil_->drawSolidRect(Vec2(), Vec2(s.width, s.height), Color4F(1, 1, 1, 1));
    if (!positions_.empty()) layoutCells();
}

void TableView::recycle(const RefPtr<TableViewCell>& cell) {
    cell->reset();
    cell->setVisible(false);
    freed_.push_back(cell);
}

std::vector<std::pair<ptrdiff_t, RefPtr<TableViewCell>>>::iterator TableView::findUsed(ptrdiff_t idx) {
    auto it = std::lower_bound(used_.begin(), used_.end(), idx, [](const auto& e, ptrdiff_t i) { return e.first < i; });
    return it != used_.end() && it->first == idx ? it : used_.end();
}

void TableView::reloadData() {
    for (auto& [idx, cell] : used_) recycle(cell);
    used_.clear();
    // There is one entry more than there are cells: widths 100, 50 and 80 give 0, 100, 150, 230.
    positions_.assign(1, 0);
    ptrdiff_t n = source_ ? std::max<ptrdiff_t>(0, source_->numberOfCellsInTableView(this)) : 0;
    float x = 0, h = 0;
    for (ptrdiff_t i = 0; i < n; ++i) {
        Size s = source_->tableCellSizeForIndex(this, i);
        // A negative width counts as 0, which keeps the edges ascending for the binary searches.
        x += std::max(0.0f, s.width);
        h = std::max(h, s.height);
        positions_.push_back(x);
    }
    container_->setContentSize(Size(x, h));
    used_.reserve(static_cast<size_t>(n));
    freed_.reserve(static_cast<size_t>(n));
    // The new content may be narrower, so the old offset is clamped again.
    setOffsetX(clampX(container_->getPositionX()));
}

TableViewCell* TableView::dequeueCell() {
    if (freed_.empty()) return nullptr;
    // Handed out auto-released: the queue's reference goes to the pool, and the data source's
    // cell is kept by the table once it returns it.
    TableViewCell* cell = freed_.front().get();
    // Retained before the erase, which drops the queue's reference and could otherwise destroy the
    // cell.
    cell->retain();
    freed_.erase(freed_.begin());
    cell->autorelease();
    return cell;
}

TableViewCell* TableView::cellAtIndex(ptrdiff_t idx) const {
    auto it = std::lower_bound(used_.begin(), used_.end(), idx, [](const auto& e, ptrdiff_t i) { return e.first < i; });
    return it != used_.end() && it->first == idx ? it->second.get() : nullptr;
}

void TableView::placeCell(TableViewCell* cell, ptrdiff_t idx) {
    cell->setIdx(idx);
    cell->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    cell->setPosition(positions_[static_cast<size_t>(idx)], 0);
    cell->setVisible(true);
    // A recycled cell is still a child of the container, so only one without a parent is added.
    if (!cell->getParent()) container_->addChild(cell);
    // Inserting at the lower bound keeps used_ sorted, as findUsed and cellAtIndex require.
    auto it = std::lower_bound(used_.begin(), used_.end(), idx, [](const auto& e, ptrdiff_t i) { return e.first < i; });
    if (it != used_.end() && it->first == idx) it->second = cell;
    else used_.emplace(it, idx, cell);
}

void TableView::updateCellAtIndex(ptrdiff_t idx) {
    // With 3 cells positions_ has 4 entries, so index 2 passes and 3 is refused.
    if (!source_ || idx < 0 || idx + 1 >= static_cast<ptrdiff_t>(positions_.size())) return;
    if (auto it = findUsed(idx); it != used_.end()) {
        // The old cell goes back to the queue before the data source is asked, so dequeueCell may
        // hand it out again for this index.
        RefPtr<TableViewCell> old = it->second;
        used_.erase(it);
        recycle(old);
    }
    // A null cell leaves the index empty, and the next layout that includes it asks again.
    if (TableViewCell* cell = source_->tableCellAtIndex(this, idx)) {
        if (cell->getParent() && cell->getParent() != container_) cell->removeFromParentAndCleanup(false);
        placeCell(cell, idx);
    }
}

// The index of the cell under a content x (clamped to the cells).
ptrdiff_t TableView::indexAtX(float x) const {
    // The first edge beyond x, less one, is the cell: with edges 0, 100, 150, 230, x = 100 gives 2
    // - 1 = 1, and x = 300 gives 3, clamped to 2. There must be at least one cell, or the clamp's
    // upper limit would be -1.
    auto it = std::upper_bound(positions_.begin(), positions_.end(), x);
    ptrdiff_t i = static_cast<ptrdiff_t>(it - positions_.begin()) - 1;
    return std::clamp<ptrdiff_t>(i, 0, static_cast<ptrdiff_t>(positions_.size()) - 2);
}

void TableView::layoutCells() {
    const ptrdiff_t n = static_cast<ptrdiff_t>(positions_.size()) - 1;
    if (n <= 0 || !source_) return;
    // With those edges, a container at -120 and a view 30 wide show content 120 to 150: only cell
    // 1, as cell 2 starts right at 150.
    float left = -container_->getPositionX(), right = left + viewSize_.width;
    ptrdiff_t first = indexAtX(left);
    ptrdiff_t last = indexAtX(std::nextafter(right, left));  // a cell starting exactly at the right edge is out
    // Recycle what left the view first, so the data source can reuse it for what comes in.
    for (auto it = used_.begin(); it != used_.end();) {
        if (it->first < first || it->first > last) {
            // A reference of its own, since the erase ends the one in used_ before recycle needs
            // the cell.
            RefPtr<TableViewCell> cell = it->second;
            it = used_.erase(it);
            recycle(cell);
        } else {
            ++it;
        }
    }
    for (ptrdiff_t i = first; i <= last; ++i)
        if (findUsed(i) == used_.end()) updateCellAtIndex(i);
}

Vec2 TableView::getContentOffset() const { return container_->getPosition(); }

// A 300 wide view of 1000 wide content gives -700; content narrower than the view gives 0, which
// pins it to the left.
Vec2 TableView::minContainerOffset() const { return Vec2(std::min(0.0f, viewSize_.width - getContentWidth()), 0); }

float TableView::clampX(float x) const { return std::clamp(x, minContainerOffset().x, 0.0f); }

bool TableView::outOfBounds() const {
    float x = container_->getPositionX();
    return x > 0.01f || x < minContainerOffset().x - 0.01f;
}

void TableView::setOffsetX(float x) {
    if (container_->getPositionX() != x) {
        container_->setPosition(x, 0);
        layoutCells();
        if (delegate_) delegate_->scrollViewDidScroll(this);
    } else {
        // reloadData needs this layout when the offset has not changed but the cells have; the
        // delegate hears only of real movement.
        layoutCells();
    }
}

void TableView::setContentOffset(const Vec2& offset, bool animated) {
    velocity_ = 0;
    float x = clampX(offset.x);
    if (!animated) {
        animating_ = false;
        setOffsetX(x);
        return;
    }
    // Only the start and target are noted here; update does the moving.
    animating_ = true;
    animFrom_ = container_->getPositionX();
    animTo_ = x;
    animTime_ = 0;
}

void TableView::update(float dt) {
    if (dt <= 0) return;
    float x = container_->getPositionX();
    if (dragging_) {
        // The finger's speed, smoothed over a few frames, is what a release keeps.
        float v = pendingDx_ / dt;
        // A speed of 200 and 10 points in 0.02 s (500 per second) give 350. A finger held still
        // halves the speed each frame, so resting before the release leaves little to coast on.
        velocity_ = velocity_ * 0.5f + v * 0.5f;
        pendingDx_ = 0;
        return;
    }
    if (animating_) {
        animTime_ += dt;
        float t = std::min(1.0f, animTime_ / kAnimationSeconds);
        // Eases out: at half the time the list is three quarters of the way.
        setOffsetX(animFrom_ + (animTo_ - animFrom_) * (1 - (1 - t) * (1 - t)));
        if (t >= 1) animating_ = false;
        return;
    }
    const float minX = minContainerOffset().x;
    if (velocity_ != 0) {
        x += velocity_ * dt;
        // The exponent makes the slowing independent of the frame rate: one step of 1/30 s keeps
        // 0.95 squared, the same as two of 1/60 s.
        float keep = std::pow(kDecelerationPerFrame, dt * 60);
        if (x > 0 || x < minX) {
            if (!bounceable_) {
                x = std::clamp(x, minX, 0.0f);
                velocity_ = 0;
            } else {
                keep *= keep * keep;  // past an end the list slows much faster
            }
        }
        velocity_ *= keep;
        // The spring back below runs only once the speed is exactly 0, so a small remainder is cut
        // off.
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
        setOffsetX(x);
        return;
    }
    if (x > 0 || x < minX) {
        float bound = x > 0 ? 0.0f : minX;
        // A step of 1/60 s leaves exp(-0.2), about 0.82, of the overshoot: 40 points become about
        // 33. The exponential alone would never arrive, hence the snap within half a point.
        float nx = bound + (x - bound) * std::exp(-kBounceRate * dt);
        if (std::fabs(nx - bound) < 0.5f) nx = bound;
        setOffsetX(nx);
    }
}

bool TableView::handleTouchBegan(Touch* touch) {
    if (dragging_) return false;
    // A hidden ancestor hides the table without changing its own flag, so the whole chain is
    // checked.
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    dragging_ = true;
    touchMoved_ = false;
    touchStart_ = local;
    pendingDx_ = 0;
    velocity_ = 0;
    animating_ = false;
    return true;
}

void TableView::handleTouchMoved(Touch* touch) {
    if (!dragging_) return;
    Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 prev = convertToNodeSpace(touch->getPreviousLocation());
    // Only horizontal distance counts, and once the slop is passed touchMoved_ stays set, so
    // returning to the start does not make the touch a tap again.
    if (!touchMoved_ && std::fabs(local.x - touchStart_.x) < kTapSlop) return;
    touchMoved_ = true;
    float dx = local.x - prev.x;
    float x = container_->getPositionX();
    if (x + dx > 0 || x + dx < minContainerOffset().x) {
        // Without bouncing the step is cut to what reaches the end: at x = -3 a move of 8 becomes
        // 3.
        if (bounceable_) dx /= 2;
        else dx = clampX(x + dx) - x;
    }
    pendingDx_ += dx;
    setOffsetX(x + dx);
}

void TableView::handleTouchEnded(Touch* touch) {
    if (!dragging_) return;
    // After a drag velocity_ is left as update last blended it, and the list coasts from there.
    dragging_ = false;
    if (!touchMoved_) {
        velocity_ = 0;
        Vec2 content = container_->convertToNodeSpace(touch->getLocation());
        // indexAtX clamps, so without this check a tap on the empty space beyond the last cell
        // would select that cell.
        if (delegate_ && content.x >= 0 && content.x < getContentWidth())
            if (TableViewCell* cell = cellAtIndex(indexAtX(content.x))) delegate_->tableCellTouched(this, cell);
    }
}

void TableView::handleTouchCancelled(Touch* touch) {
    dragging_ = false;
    // A cancelled drag does not coast; if the list is past an end, update springs it back.
    velocity_ = 0;
}

}  // namespace engine
