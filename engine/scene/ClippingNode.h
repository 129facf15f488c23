// ClippingNode: draws its children only where its stencil node draws (or, inverted, only where
// it does not). The stencil is not a child: it is placed in the clipping node's space, drawn into
// the stencil buffer only, and enters and exits the scene with the clipping node. With an alpha
// threshold below 1, the stencil's pixels whose alpha is not above it do not clip, so a sprite's
// transparent surroundings leave the content alone. The whole clip is kept together as one group
// of render commands at the clipping node's global z.
#pragma once
#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override { return true; }
    bool init(Node* stencil);

    Node* getStencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    float getAlphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float t) { alphaThreshold_ = t; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer* renderer, const AffineTransform& parentTransform, uint32_t parentFlags) override;

private:
    RefPtr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
};

}  // namespace engine
