/*
 * Draws a plain titled screen from colour fields and a label, and wraps such layers in scenes for
 * the main menu and the level. A part that can't be created is left out, and the layer still
 * counts as initialised.
 */
#include "game/app/PlaceholderLayer.h"

#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "game/app/VisibleRect.h"

bool PlaceholderLayer::initWithTitle(const std::string& title) {
    if (!Layer::init()) return false;
    engine::Rect r = VisibleRect::getVisibleRect();
    // A dark field with a lighter band and a gold rule under the name, so a screenshot shows where the flow is.
    if (auto* field = engine::LayerColor::create(engine::Color4B(24, 32, 56, 255), r.size.width, r.size.height)) {
        field->setPosition(r.origin);
        addChild(field, -2);
    }
    if (auto* band = engine::LayerColor::create(engine::Color4B(70, 110, 170, 255), r.size.width, r.size.height * 0.25f)) {
        // Half the band's height below the middle, which centres it: at height 640 from origin 0
        // it runs from 240 to 400.
        band->setPosition(r.origin.x, r.getMidY() - r.size.height * 0.125f);
        addChild(band, -1);
    }
    if (auto* rule = engine::LayerColor::create(engine::Color4B(230, 190, 80, 255), r.size.width, r.size.height * 0.03f)) {
        // The rule's top meets the band's lower edge, as 0.155 - 0.03 = 0.125: at height 640 it
        // runs from 220.8 to 240.
        rule->setPosition(r.origin.x, r.getMidY() - r.size.height * 0.155f);
        addChild(rule, -1);
    }
    if (auto* label = engine::Label::createWithTTF(title, "fonts/pro-b.ttf", 48)) {
        label->setPosition(VisibleRect::center());
        addChild(label);
    }
    // The title doubles as the node's name, by which NodeFinder can find the screen.
    setName(title);
    return true;
}

namespace {
template <class T>
engine::Scene* sceneWith() {
    engine::Scene* scene = engine::Scene::create();
    if (T* layer = engine::createAutoreleased<T>()) scene->addChild(layer);
    return scene;
}
}  // namespace

engine::Scene* MainMenuPlaceholder::createScene() { return sceneWith<MainMenuPlaceholder>(); }
engine::Scene* LevelScenePlaceholder::createScene() { return sceneWith<LevelScenePlaceholder>(); }
