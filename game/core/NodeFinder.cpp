#include "game/core/NodeFinder.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Scene.h"

namespace {
// Drawing order: children behind (negative z) first, the node, then the rest; the last match drawn
// is the front-most.
void visit(engine::Node* n, const std::string& name, engine::Node*& found) {
    if (!n->isVisible()) return;
    n->sortAllChildren();
    const auto& children = n->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) visit(children[i], name, found);
    if (n->getName() == name) found = n;
    for (; i < children.size(); ++i) visit(children[i], name, found);
}
}  // namespace

engine::Node* NodeFinder::frontMost(const std::string& name, engine::Node* root) {
    if (!root) root = engine::Director::getInstance()->getRunningScene();
    engine::Node* found = nullptr;
    if (root) visit(root, name, found);
    return found;
}

void NodeFinder::centreOf(const engine::Node* node, float& x, float& y) {
    const engine::Size& s = node->getContentSize();
    engine::Vec2 p = node->convertToWorldSpace(engine::Vec2(s.width * 0.5f, s.height * 0.5f));
    x = p.x;
    y = p.y;
}

bool NodeFinder::queueTap(const std::string& name) {
    engine::Node* node = frontMost(name);
    if (!node) {
        engine::log("script: nothing named \"%s\" is shown to tap", name.c_str());
        return false;
    }
    float x = 0, y = 0;
    centreOf(node, x, y);
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->queueTouch(engine::GLView::TouchPhase::BEGAN, 9, engine::Vec2(x, y));
    view->queueTouch(engine::GLView::TouchPhase::ENDED, 9, engine::Vec2(x, y));
    return true;
}
