/*
 * Limits what the node and its children draw to a shape given by a separate stencil node. visit()
 * brackets the drawing with render states: write the stencil, test against it, end. As the stencil
 * is not among the children, the lifecycle overrides pass each event on to it, and setStencil()
 * makes up the events for a stencil exchanged while the node is running.
 */
#include "engine/scene/ClippingNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingNode* ClippingNode::create() { return createAutoreleased<ClippingNode>(); }
ClippingNode* ClippingNode::create(Node* stencil) { return createAutoreleased<ClippingNode>(stencil); }

bool ClippingNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClippingNode::setStencil(Node* stencil) {
    // Setting the same stencil again must not make it exit and enter once more.
    if (stencil == stencil_.get()) return;
    // The old stencil gets its exit calls before the assignment below releases it, which may
    // destroy it.
    if (stencil_ && running_) {
        stencil_->onExitTransitionDidStart();
        stencil_->onExit();
    }
    stencil_ = stencil;
    if (stencil_ && running_) {
        stencil_->onEnter();
        stencil_->onEnterTransitionDidFinish();
    }
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    if (stencil_) stencil_->onEnterTransitionDidFinish();
}

// On the way out the stencil goes before the node, the reverse of entering.
void ClippingNode::onExitTransitionDidStart() {
    if (stencil_) stencil_->onExitTransitionDidStart();
    Node::onExitTransitionDidStart();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::cleanup() {
    if (stencil_) stencil_->cleanup();
    Node::cleanup();
}

void ClippingNode::visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) {
    if (!visible_) return;
    if (!stencil_ || !renderer) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    uint32_t flags = parentFlags;
    if (transformDirty_) flags |= kFlagTransformDirty;
    modelView_ = parentTransform * getNodeToParentTransform();

    renderer->pushGroup(globalZOrder_);
    renderer->addStencilState(StencilState::beginWrite(alphaThreshold_, inverted_));
    // Visited with this node's own transform, so the stencil moves with the node just as a child
    // would.
    stencil_->visit(renderer, modelView_, flags);
    renderer->addStencilState(StencilState::beginTest());
    // The first loop stops at the first child whose z is not negative, so the order must be right.
    // With z of -1, 0 and 2, the first child is drawn, then the node itself, then the other two.
    sortAllChildren();
    size_t i = 0;
    for (; i < children_.size() && children_[i]->getLocalZOrder() < 0; ++i)
        children_[i]->visit(renderer, modelView_, flags);
    draw(renderer, modelView_, flags);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, modelView_, flags);
    renderer->addStencilState(StencilState::end());
    renderer->popGroup();
}

}  // namespace engine
