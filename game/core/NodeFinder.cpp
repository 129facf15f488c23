#include "game/core/NodeFinder.h"

#include <algorithm>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/MenuItem.h"
#include "engine/scene/PageView.h"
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

// Whether a finger can press `n`: a named, enabled menu button, or a named node that takes
// touches itself (a level panel's buttons), not a modal layer's guard; its middle on the screen
// (a page view's other pages are not).
bool isButton(engine::Node* n) {
    if (n->getName().empty()) return false;
    float x = 0, y = 0;
    NodeFinder::centreOf(n, x, y);
    engine::Director* d = engine::Director::getInstance();
    const engine::Vec2 o = d->getVisibleOrigin();
    const engine::Size v = d->getVisibleSize();
    if (x < o.x || y < o.y || x > o.x + v.width || y > o.y + v.height) return false;
    // Nor clipped away by a page view that holds it.
    for (const engine::Node* p = n->getParent(); p; p = p->getParent())
        if (auto* pages = dynamic_cast<const engine::PageView*>(p); pages && pages->isClippingEnabled()) {
            const engine::Vec2 local = pages->convertToNodeSpace(engine::Vec2(x, y));
            const engine::Size& size = pages->getContentSize();
            if (local.x < 0 || local.y < 0 || local.x > size.width || local.y > size.height) return false;
        }
    if (auto* item = dynamic_cast<engine::MenuItem*>(n)) return item->isEnabled();
    const engine::EventDispatcher* events = engine::Director::getInstance()->getEventDispatcher();
    return events->hasTouchListener(n) && !events->blocksTouchesBehind(n);
}

// Every shown button under `n`, the front-most first (the reverse of drawing order). A layer that
// claims every touch hides what is drawn behind it: true once one is met.
bool collectButtons(engine::Node* n, std::vector<std::string>& out) {
    if (!n->isVisible()) return false;
    n->sortAllChildren();
    const auto& children = n->getChildren();
    size_t firstFront = 0;
    while (firstFront < children.size() && children[firstFront]->getLocalZOrder() < 0) ++firstFront;
    for (size_t i = children.size(); i > firstFront; --i)
        if (collectButtons(children[i - 1], out)) return true;
    if (isButton(n)) out.push_back(n->getName());
    const bool blocks = engine::Director::getInstance()->getEventDispatcher()->blocksTouchesBehind(n);
    for (size_t i = firstFront; i > 0; --i)
        if (collectButtons(children[i - 1], out)) return true;
    return blocks;
}
}  // namespace

std::vector<std::string> NodeFinder::tapNames() {
    std::vector<std::string> found, out;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) collectButtons(scene, found);
    for (const std::string& name : found)
        if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(name);
    return out;
}

void NodeFinder::printTaps() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    std::string line = "taps " + (scene ? scene->getSceneName() : std::string("none")) + ":";
    for (const std::string& name : tapNames()) line += " " + name;
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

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
    // Still tapped (the finger lands where it lands), but the log says why nothing may happen.
    if (isButton(node)) {
        const std::vector<std::string> reachable = tapNames();
        if (std::find(reachable.begin(), reachable.end(), name) == reachable.end())
            engine::log("script: \"%s\" is covered by a dialog or off the screen; the tap may reach something else",
                        name.c_str());
    }
    float x = 0, y = 0;
    centreOf(node, x, y);
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    view->queueTouch(engine::GLView::TouchPhase::BEGAN, 9, engine::Vec2(x, y));
    view->queueTouch(engine::GLView::TouchPhase::ENDED, 9, engine::Vec2(x, y));
    return true;
}
