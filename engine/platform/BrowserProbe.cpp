// What a page (and the browser tests driving it) may ask the running game, by name, from
// JavaScript: which layers the running scene shows, and where a named node is on the canvas, so a
// test taps a button where a player would. Read-only; compiled into browser builds only.
#ifdef __EMSCRIPTEN__
#include <cstdio>
#include <cstdlib>
#include <string>
#include <typeinfo>

#include <cxxabi.h>
#include <emscripten.h>

#include "engine/core/Director.h"
#include "engine/core/GLView.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

std::string gAnswer;

// The class name without its namespace ("engine::Sprite" -> "Sprite", "GameWorldMenu").
std::string className(const engine::Node* n) {
    int status = 0;
    char* plain = abi::__cxa_demangle(typeid(*n).name(), nullptr, nullptr, &status);
    std::string name = status == 0 && plain ? plain : typeid(*n).name();
    std::free(plain);
    const size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

const engine::Node* findNamed(const engine::Node* n, const std::string& name) {
    if (!n || !n->isVisible()) return nullptr;
    if (n->getName() == name) return n;
    for (const engine::Node* c : n->getChildren())
        if (const engine::Node* hit = findNamed(c, name)) return hit;
    return nullptr;
}

}  // namespace

extern "C" {

// The classes of the running scene's children, space-separated ("" before the first scene).
EMSCRIPTEN_KEEPALIVE const char* ironleap_scene_layers() {
    gAnswer.clear();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return gAnswer.c_str();
    for (const engine::Node* c : scene->getChildren()) {
        if (!gAnswer.empty()) gAnswer += ' ';
        gAnswer += className(c);
    }
    return gAnswer.c_str();
}

// Writes out what the program's open files hold in their buffers (a trace read while it runs).
EMSCRIPTEN_KEEPALIVE void ironleap_flush_files() { std::fflush(nullptr); }

// Draws the current state once more without advancing it (a paused page redrawn).
EMSCRIPTEN_KEEPALIVE void ironleap_redraw() { engine::Director::getInstance()->drawScene(); }

static const engine::Node* findClass(const engine::Node* n, const std::string& cls) {
    if (!n) return nullptr;
    if (className(n) == cls) return n;
    for (const engine::Node* c : n->getChildren())
        if (const engine::Node* hit = findClass(c, cls)) return hit;
    return nullptr;
}

// The first node of class `cls`' shown children, one line each: "Class x y width height", the
// centre and size in drawable pixels from the canvas's top left.
EMSCRIPTEN_KEEPALIVE const char* ironleap_children(const char* cls) {
    gAnswer.clear();
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = d->getOpenGLView();
    const engine::Node* parent = findClass(d->getRunningScene(), cls ? cls : "");
    if (!parent || !view) return gAnswer.c_str();
    const engine::Rect vp = view->getViewPortRect();
    for (const engine::Node* c : parent->getChildren()) {
        if (!c->isVisible()) continue;
        const engine::Size s = c->getContentSize();
        const engine::Vec2 a = c->convertToWorldSpace(engine::Vec2(0, 0));
        const engine::Vec2 b = c->convertToWorldSpace(engine::Vec2(s.width, s.height));
        const float cx = vp.origin.x + (a.x + b.x) / 2 * view->getScaleX();
        const float cy = view->getFrameSize().height - (vp.origin.y + (a.y + b.y) / 2 * view->getScaleY());
        char line[160];
        std::snprintf(line, sizeof line, "%s %.1f %.1f %.1f %.1f\n", className(c).c_str(), cx, cy,
                      (b.x - a.x) * view->getScaleX(), (b.y - a.y) * view->getScaleY());
        gAnswer += line;
    }
    return gAnswer.c_str();
}

// "x y" of the centre of the first shown node called `name`, in drawable pixels from the canvas's
// top left; "" when no such node is shown.
EMSCRIPTEN_KEEPALIVE const char* ironleap_node_position(const char* name) {
    gAnswer.clear();
    engine::Director* d = engine::Director::getInstance();
    engine::GLView* view = d->getOpenGLView();
    const engine::Node* n = findNamed(d->getRunningScene(), name ? name : "");
    if (!n || !view) return gAnswer.c_str();
    const engine::Size s = n->getContentSize();
    const engine::Vec2 w = n->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
    const engine::Rect vp = view->getViewPortRect();
    const float px = vp.origin.x + w.x * view->getScaleX();
    const float py = view->getFrameSize().height - (vp.origin.y + w.y * view->getScaleY());
    char line[64];
    std::snprintf(line, sizeof line, "%.1f %.1f", px, py);
    gAnswer = line;
    return gAnswer.c_str();
}
}
#endif
