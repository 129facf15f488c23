/*
 * Implements the scene tree: ownership of children, transforms, inherited colour and opacity,
 * lifecycle, scheduling and drawing. A parent holds one reference to each child, and the child
 * points back without owning. Adding to a running parent enters the child at once; otherwise it
 * waits for the parent's onEnter. Timers, actions and event listeners live in shared services
 * keyed by the node, which are paused and resumed as it leaves and enters. Setters mark the
 * transform stale and it is rebuilt on demand, while visit sorts the children and draws the tree
 * from back to front.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

#include "engine/scene/ActionManager.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/NodeServices.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes and only ever counting up, so a later arrival has a larger number under any
// parent.
uint64_t gNextArrival = 1;
const std::string kUpdateKey = "__update";
}  // namespace

// The services are retained because the destructor still needs them to unregister the node. They
// stay null when no NodeServices exists, hence the null checks before each use.
Node::Node() {
    if (NodeServices* d = NodeServices::get()) {
        scheduler_ = d->getScheduler();
        actionManager_ = d->getActionManager();
        eventDispatcher_ = d->getEventDispatcher();
    }
    if (scheduler_) scheduler_->retain();
    if (actionManager_) actionManager_->retain();
    if (eventDispatcher_) eventDispatcher_->retain();
}

Node::~Node() {
    // Children first: they may still reach their parent in their own destructors.
    for (Node* c : children_) {
        // A child with other owners can outlive this node, so its back pointer is cleared before
        // the parent's reference goes.
        c->parent_ = nullptr;
        c->release();
    }
    children_.clear();
    if (scheduler_) {
        // Unregister first, release second: the release may drop the last reference to the
        // scheduler. The same order holds for the other two services.
        scheduler_->unscheduleAllForTarget(this);
        scheduler_->release();
    }
    if (actionManager_) {
        actionManager_->removeAllActionsFromTarget(this);
        actionManager_->release();
    }
    if (eventDispatcher_) {
        eventDispatcher_->removeEventListenersForTarget(this);
        eventDispatcher_->release();
    }
}

Node* Node::create() { return createAutoreleased<Node>(); }
bool Node::init() { return true; }

// --- hierarchy -------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }
void Node::addChild(Node* child, int z) { insertChild(child, z); }
void Node::addChild(Node* child, int z, int tag) {
    if (!child) return;
    child->tag_ = tag;
    insertChild(child, z);
}
void Node::addChild(Node* child, int z, const std::string& name) {
    if (!child) return;
    child->name_ = name;
    insertChild(child, z);
}

// All addChild overloads end here. Tag and name are set beforehand, so they are already in place
// when onEnter runs.
void Node::insertChild(Node* child, int z) {
    if (!child) return;
    assert(child->parent_ == nullptr && "child already has a parent");
    assert(child != this);
    // Where asserts are compiled out, a child that already has a parent stays with it.
    if (child->parent_) return;
    // This is the parent's own reference, given back in detachChild or the destructor.
    child->retain();
    children_.push_back(child);
    child->parent_ = this;
    child->localZOrder_ = z;
    child->orderOfArrival_ = gNextArrival++;
    child->markTransformDirty();
    reorderDirty_ = true;
    // Brings the child in line with what this node shows now, as no setter call may follow.
    if (cascadeOpacity_) child->updateDisplayedOpacity(displayedOpacity_);
    if (cascadeColor_) child->updateDisplayedColor(displayedColor_);
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* c : children_)
        if (c->name_ == name) return c;
    return nullptr;
}

void Node::detachChild(size_t index, bool cleanup) {
    Node* child = children_[index];
    // The exit callbacks run while the child is still attached, so they can reach its parent and
    // scene.
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers, actions and listeners stay registered but paused by onExit, and
    // resume if the node is added again.
    if (cleanup) child->cleanup();
    child->parent_ = nullptr;
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    // Comes last because it may destroy the child.
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) detachChild(static_cast<size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }
void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }
void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

// Works from the back so that no remaining child has to shift, and rereads the list on each pass
// because exit callbacks may change it.
void Node::removeAllChildrenWithCleanup(bool cleanup) {
    while (!children_.empty()) detachChild(children_.size() - 1, cleanup);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::reorderChild(Node* child, int z) {
    if (!child || child->parent_ != this) return;
    child->localZOrder_ = z;
    child->orderOfArrival_ = gNextArrival++;  // a reordered child goes last among its equals
    reorderDirty_ = true;
}

void Node::setLocalZOrder(int z) {
    // Goes through the parent so that its list is marked for sorting; writing the field alone
    // would leave the old draw order.
    if (parent_) parent_->reorderChild(this, z);
    else localZOrder_ = z;
}

void Node::sortAllChildren() {
    if (!reorderDirty_) return;
    // std::sort is not stable, so arrival order settles ties. Children with z 1, 0, 0 added in
    // that order end up as second, third, first.
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        return a->localZOrder_ != b->localZOrder_ ? a->localZOrder_ < b->localZOrder_
                                                  : a->orderOfArrival_ < b->orderOfArrival_;
    });
    reorderDirty_ = false;
}

Scene* Node::getScene() const {
    const Node* n = this;
    while (n->parent_) n = n->parent_;
    // Null when the topmost ancestor is not a Scene, as in a tree that has not been attached to
    // one yet.
    return dynamic_cast<Scene*>(const_cast<Node*>(n));
}

// --- geometry --------------------------------------------------------------------------------

void Node::setPosition(const Vec2& p) {
    // An unchanged value returns early and keeps the cached matrix.
    if (position_ == p) return;
    position_ = p;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& a) {
    if (anchorPoint_ == a) return;
    anchorPoint_ = a;
    markTransformDirty();
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    markTransformDirty();
}

void Node::setContentSize(const Size& s) {
    if (contentSize_ == s) return;
    contentSize_ = s;
    markTransformDirty();
}

void Node::setScale(float s) { setScale(s, s); }
void Node::setScale(float sx, float sy) {
    scaleX_ = sx;
    scaleY_ = sy;
    markTransformDirty();
}
void Node::setScaleX(float sx) { setScale(sx, scaleY_); }
void Node::setScaleY(float sy) { setScale(scaleX_, sy); }

void Node::setRotation(float deg) {
    rotation_ = deg;
    markTransformDirty();
}
void Node::setSkewX(float deg) {
    skewX_ = deg;
    markTransformDirty();
}
void Node::setSkewY(float deg) {
    skewY_ = deg;
    markTransformDirty();
}

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// Node space -> parent space: translate to position, rotate (clockwise), skew, scale, then move
// the anchor to the origin.
const AffineTransform& Node::getNodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // With the anchor ignored, the node's origin sits at its position and is also the pivot for
    // scale and rotation.
    Vec2 anchor = ignoreAnchor_ ? Vec2() : getAnchorPointInPoints();
    // Positive degrees turn clockwise, while the sine and cosine form below turns
    // counter-clockwise with y up, hence the minus sign. At 90 degrees the point (1, 0) goes to
    // (0, -1).
    float r = -degToRad(rotation_);
    float c = std::cos(r), s = std::sin(r);
    AffineTransform t{c * scaleX_, s * scaleX_, -s * scaleY_, c * scaleY_, position_.x, position_.y};
    if (skewX_ != 0 || skewY_ != 0) {
        AffineTransform skew{1, std::tan(degToRad(skewY_)), std::tan(degToRad(skewX_)), 1, 0, 0};
        t = t * skew;
    }
    // Subtract the anchor, expressed through the linear part.
    t.tx -= t.a * anchor.x + t.c * anchor.y;
    // With position (200, 100), scale 2, no rotation and an anchor at (50, 25) in points, the
    // translation becomes (200 - 100, 100 - 50) = (100, 50). The anchor then maps to (200, 100),
    // exactly the position.
    t.ty -= t.b * anchor.x + t.d * anchor.y;
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Each ancestor multiplies from the left, so a point passes through this node's transform
    // first and the root's last.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& w) const { return getWorldToNodeTransform().apply(w); }
Vec2 Node::convertToWorldSpace(const Vec2& p) const { return getNodeToWorldTransform().apply(p); }
Vec2 Node::convertToNodeSpaceAR(const Vec2& w) const { return convertToNodeSpace(w) - getAnchorPointInPoints(); }
Vec2 Node::convertToWorldSpaceAR(const Vec2& p) const { return convertToWorldSpace(p + getAnchorPointInPoints()); }

// --- appearance ------------------------------------------------------------------------------

void Node::setOpacity(uint8_t o) {
    realOpacity_ = o;
    uint8_t parentOpacity = 255;
    // A parent that does not cascade counts as fully opaque.
    if (parent_ && parent_->cascadeOpacity_) parentOpacity = parent_->displayedOpacity_;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    // 255 is neutral and the division rounds down: 128 under a parent at 128 shows as 128 * 128 /
    // 255 = 64. The node's own value is kept apart, so it comes back in full when the parent does.
    displayedOpacity_ = static_cast<uint8_t>(realOpacity_ * parentOpacity / 255);
    if (cascadeOpacity_)
        for (Node* c : children_) c->updateDisplayedOpacity(displayedOpacity_);
}

void Node::setCascadeOpacityEnabled(bool on) {
    cascadeOpacity_ = on;
    // Turning the cascade off passes 255, which returns the children to their own opacity instead
    // of leaving them dimmed.
    for (Node* c : children_) c->updateDisplayedOpacity(on ? displayedOpacity_ : 255);
}

void Node::setColor(const Color3B& color) {
    realColor_ = color;
    Color3B parentColor = Color3B::WHITE;
    if (parent_ && parent_->cascadeColor_) parentColor = parent_->displayedColor_;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& p) {
    // Each channel is scaled like opacity, with white as the neutral parent: a red of 200 under
    // 128 shows as 100.
    displayedColor_ =
        Color3B(static_cast<uint8_t>(realColor_.r * p.r / 255), static_cast<uint8_t>(realColor_.g * p.g / 255),
                static_cast<uint8_t>(realColor_.b * p.b / 255));
    if (cascadeColor_)
        for (Node* c : children_) c->updateDisplayedColor(displayedColor_);
}

void Node::setCascadeColorEnabled(bool on) {
    cascadeColor_ = on;
    for (Node* c : children_) c->updateDisplayedColor(on ? displayedColor_ : Color3B::WHITE);
}

// --- lifecycle -------------------------------------------------------------------------------

void Node::onEnter() {
    // Set before the children are visited, so a child added by one of their callbacks enters
    // straight away through insertChild. The running check in the loop then keeps a child that was
    // removed and added back from entering twice.
    running_ = true;
    // Copy: an onEnter may add or remove siblings.
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && !c->running_) c->onEnter();
    // Starts whatever was scheduled or run while the node was outside the scene and so was
    // registered as paused.
    resume();
}

void Node::onEnterTransitionDidFinish() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Pauses this node only; the children pause in their own onExit below.
    pause();
    running_ = false;
    std::vector<RefPtr<Node>> kids(children_.begin(), children_.end());
    for (auto& c : kids)
        if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    if (eventDispatcher_) eventDispatcher_->removeEventListenersForTarget(this);
    // Goes through the whole subtree but detaches nothing.
    for (Node* c : children_) c->cleanup();
}

// --- scheduling ------------------------------------------------------------------------------

void Node::scheduleUpdate() { scheduleUpdateWithPriority(0); }
void Node::scheduleUpdateWithPriority(int priority) {
    // The last argument asks for a paused start when the node is not running; onEnter resumes it.
    // Timers and actions below follow the same rule.
    if (scheduler_) scheduler_->scheduleUpdate(this, priority, !running_);
}
void Node::unscheduleUpdate() {
    if (scheduler_) scheduler_->unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& cb, float interval, const std::string& key) {
    schedule(cb, interval, Scheduler::REPEAT_FOREVER, 0, key);
}
void Node::schedule(const std::function<void(float)>& cb, float interval, int repeat, float delay,
                    const std::string& key) {
    if (scheduler_) scheduler_->schedule(cb, this, interval, repeat, delay, !running_, key);
}
void Node::scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key) {
    // A repeat count of 0 means a single call, made after the delay.
    schedule(cb, 0, 0, delay, key);
}
void Node::unschedule(const std::string& key) {
    if (scheduler_) scheduler_->unschedule(key, this);
}
bool Node::isScheduled(const std::string& key) const { return scheduler_ && scheduler_->isScheduled(key, this); }
void Node::unscheduleAllCallbacks() {
    if (scheduler_) scheduler_->unscheduleAllForTarget(this);
}

void Node::pause() {
    if (scheduler_) scheduler_->pauseTarget(this);
    if (actionManager_) actionManager_->pauseTarget(this);
    if (eventDispatcher_) eventDispatcher_->pauseEventListenersForTarget(this);
}

void Node::resume() {
    if (scheduler_) scheduler_->resumeTarget(this);
    if (actionManager_) actionManager_->resumeTarget(this);
    if (eventDispatcher_) eventDispatcher_->resumeEventListenersForTarget(this);
}

// --- actions ---------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    // The action is handed back even when there is no manager to run it, so a returned pointer
    // does not prove that it started.
    if (!action || !actionManager_) return action;
    actionManager_->addAction(action, this, !running_);
    return action;
}
void Node::stopAllActions() {
    if (actionManager_) actionManager_->removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* a) {
    if (actionManager_ && a) actionManager_->removeAction(a);
}
void Node::stopActionByTag(int tag) {
    if (actionManager_) actionManager_->removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actionManager_ ? actionManager_->getActionByTag(tag, this) : nullptr;
}
size_t Node::getNumberOfRunningActions() const {
    return actionManager_ ? actionManager_->getNumberOfRunningActionsInTarget(this) : 0;
}

// --- rendering -------------------------------------------------------------------------------

void Node::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    // Skips the whole subtree, whatever the children's own visibility.
    if (!visible_) return;
    uint32_t flags = parentFlags;
    // Has to be read before the next line, since getNodeToParentTransform clears the dirty mark.
    // The flag is passed down, so descendants learn that an ancestor moved even if they did not.
    if (transformDirty_) flags |= kFlagTransformDirty;
    // The extra draw transform affects this node's drawing and its children's, but not
    // getNodeToWorldTransform or the conversions built on it.
    modelView_ = parentTransform * getNodeToParentTransform() * drawTransform_;

    sortAllChildren();
    size_t i = 0;
    // Children with negative z are drawn behind this node and the rest in front. With z values -1,
    // 0 and 2 the order is -1, the node itself, 0, 2. The split depends on the sort above.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, modelView_, flags);
    draw(renderer, modelView_, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelView_, flags);
}

}  // namespace engine
