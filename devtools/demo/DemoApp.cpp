/*
 * Looks demos up by name in a fixed table and starts the chosen one: the launch step sets the
 * design size and frame interval, has the demo build its scene, and hands that scene to the
 * Director.
 */
#include "devtools/demo/DemoApp.h"

#include "devtools/demo/DemoLayer.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

using namespace engine;

const std::vector<DemoApp::Demo>& DemoApp::demos() {
    // Built once and never changed, so a pointer from find() stays valid for the whole run.
    static const std::vector<Demo> table = {
        {"engine", "sprites, a label, an action, touch and keys", [] { return DemoLayer::createScene(); }},
    };
    return table;
}

const DemoApp::Demo* DemoApp::find(const std::string& name) {
    for (const Demo& d : demos())
        if (d.name == name) return &d;
    return nullptr;
}

std::string DemoApp::names() {
    std::string out;
    for (const Demo& d : demos()) out += (out.empty() ? "" : ", ") + d.name;
    return out;
}

bool DemoApp::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->getOpenGLView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    d->setAnimationInterval(1.0 / 60);
    Scene* scene = demo_.createScene();
    if (!scene) return false;
    d->runWithScene(scene);
    return true;
}
