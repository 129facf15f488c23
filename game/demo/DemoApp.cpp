/*
 * Sets up the view and a frame interval of 1/60 s before createScene() runs, so the scene is built
 * with the design size in force.
 */
#include "game/demo/DemoApp.h"

#include "game/demo/DemoLayer.h"
#include "engine/core/Director.h"
#include "engine/core/GLView.h"

using namespace engine;

bool DemoApp::applicationDidFinishLaunching() {
    Director* d = Director::getInstance();
    d->getOpenGLView()->setDesignResolutionSize(1136, 640, ResolutionPolicy::FIXED_HEIGHT);
    d->setAnimationInterval(1.0 / 60);
    d->runWithScene(DemoLayer::createScene());
    return true;
}
