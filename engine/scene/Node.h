// Node: the scene graph's element. Children are ordered by local z-order, then by insertion; a node
// has a position (of its anchor point, in the parent's space), scale, rotation (degrees, clockwise),
// content size, visibility, opacity and colour (optionally cascading to children), a tag and a name,
// and hands its updates, timers and actions to the Director's Scheduler and ActionManager.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Renderer;
class Scheduler;
class Scene;

// Flags passed down a visit: whether an ancestor's transform changed since the last frame.
enum : uint32_t { kFlagTransformDirty = 1u, kFlagContentSizeDirty = 2u };

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Prefer create(): it runs init() and hands back an auto-released node.
    Node();
    static Node* create();
    virtual bool init();
    ~Node() override;

    // --- hierarchy ---
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    template <class T>
    T getChildByTag(int tag) const {
        return static_cast<T>(getChildByTag(tag));
    }
    // Children in drawing order (after sortAllChildren, which visit() calls when needed).
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent();
    void removeFromParentAndCleanup(bool cleanup);
    virtual void reorderChild(Node* child, int localZOrder);
    virtual void sortAllChildren();
    // The scene this node is in, or null.
    Scene* getScene() const;

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    // Commands of nodes with a higher global z are drawn after all lower ones, whatever the tree.
    virtual void setGlobalZOrder(float z) { globalZOrder_ = z; }
    float getGlobalZOrder() const { return globalZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }

    // --- geometry ---
    virtual void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    // Anchor in normalised content coordinates: (0.5, 0.5) puts the node's centre at its position.
    virtual void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
    }
    // When set, the node's origin (not its anchor) is placed at its position; scenes and layers do this.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float s);
    virtual void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    float getScale() const { return scaleX_; }  // meaningful when x and y scales are equal
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setRotation(float degreesClockwise);
    float getRotation() const { return rotation_; }
    virtual void setSkewX(float degrees);
    virtual void setSkewY(float degrees);
    float getSkewX() const { return skewX_; }
    float getSkewY() const { return skewY_; }
    // The node's rectangle (0, 0, content size) in its parent's space.
    virtual Rect getBoundingBox() const;

    // --- transforms and space conversion ---
    virtual const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same, relative to the anchor point instead of the node's origin.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;

    // --- appearance ---
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return realOpacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    void setCascadeOpacityEnabled(bool on);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return realColor_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    virtual void updateDisplayedColor(const Color3B& parentColor);
    void setCascadeColorEnabled(bool on);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- user data ---
    void setUserObject(Ref* obj) { userObject_ = obj; }
    Ref* getUserObject() const { return userObject_.get(); }
    void setUserData(void* p) { userData_ = p; }
    void* getUserData() const { return userData_; }

    // --- lifecycle ---
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and unschedules everything, recursively. Called when removed with cleanup.
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- updates and timers (through the Director's Scheduler) ---
    void scheduleUpdate();
    void scheduleUpdateWithPriority(int priority);  // lower runs first
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls cb every `interval` seconds (0: every frame), `repeat` extra times (-1 forever), first
    // after `delay`. Keyed: scheduling the same key again replaces the interval.
    void schedule(const std::function<void(float)>& cb, float interval, const std::string& key);
    void schedule(const std::function<void(float)>& cb, float interval, int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(const std::function<void(float)>& cb, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses/resumes this node's updates, timers, actions and event listeners (not its children's).
    virtual void pause();
    virtual void resume();

    // --- actions (through the Director's ActionManager) ---
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- rendering ---
    // Visits children with negative z, draws itself, then the rest; skips invisible subtrees.
    virtual void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags);
    // Emits this node's render commands. `transform` maps node space to world (design) space.
    virtual void draw(Renderer* renderer, const AffineTransform& transform, uint32_t flags) {}
    // The node-to-world transform computed by the last visit (valid while drawing).
    const AffineTransform& getModelViewTransform() const { return modelView_; }
    // A transform in the node's own space applied when the node and its children are drawn and
    // nowhere else: positions, bounding boxes and node-to-world transforms ignore it, so a picture
    // can shake or squash while everything that reads the scene sees it stand still.
    void setDrawTransform(const AffineTransform& t) { drawTransform_ = t; }
    const AffineTransform& getDrawTransform() const { return drawTransform_; }

    Scheduler* getScheduler() const { return scheduler_; }
    ActionManager* getActionManager() const { return actionManager_; }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_; }

    // Increases with every addChild anywhere; ties between equal z-orders keep insertion order.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    void insertChild(Node* child, int z);
    void detachChild(size_t index, bool cleanup);
    void markTransformDirty() { transformDirty_ = true; }

    std::vector<Node*> children_;  // each retained
    Node* parent_ = nullptr;
    int localZOrder_ = 0;
    float globalZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    bool reorderDirty_ = false;
    int tag_ = INVALID_TAG;
    std::string name_;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    bool ignoreAnchor_ = false;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    float skewX_ = 0, skewY_ = 0;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
    AffineTransform modelView_;
    AffineTransform drawTransform_;

    bool visible_ = true;
    uint8_t realOpacity_ = 255, displayedOpacity_ = 255;
    Color3B realColor_, displayedColor_;
    bool cascadeOpacity_ = false, cascadeColor_ = false;

    RefPtr<Ref> userObject_;
    void* userData_ = nullptr;
    bool running_ = false;

    // Services captured at construction so a node keeps talking to the Director it was made under.
    Scheduler* scheduler_ = nullptr;
    ActionManager* actionManager_ = nullptr;
    EventDispatcher* eventDispatcher_ = nullptr;
};

}  // namespace engine
