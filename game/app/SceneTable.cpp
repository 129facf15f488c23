/*
 * Lets a run start in a scene chosen by name instead of the logo. A static table maps each name to
 * a function that builds the whole scene and, for some, one that builds the bare layer. request
 * checks the text and stores the row with its number; takeRequested later spends that request and
 * builds the scene. Screens that open over a menu are reached by creating the menu first and
 * calling its own opening method.
 */
#include "game/core/SceneTable.h"

#include <cstdio>

#include "engine/scene/Scene.h"
#include "game/core/SceneFlow.h"
#include "game/house/HouseLayer.h"
#include "game/menus/GameLevelMenu.h"
#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"
#include "game/menus/HeroSelectLayer.h"
#include "game/menus/WeaponSelectLayer.h"
#include "game/shop/ShopLayer.h"

namespace {
// A null row means that nothing is requested. The pointer leads into the static table, which does
// not change once built, so it stays valid for the whole run.
struct Request {
    const SceneTable::Row* row = nullptr;
    int arg = 0;
};
Request& requested() {
    static Request r;
    return r;
}

// The chapter menu with something opened over it, as its own buttons would open it.
engine::Scene* worldMenuWith(const std::function<void(GameWorldMenu*)>& open) {
    // createScene hands back only the scene, so the menu is looked up among its children by type.
    // If it is not there, the scene is returned with nothing opened.
    engine::Scene* scene = GameWorldMenu::createScene();
    for (engine::Node* child : scene->getChildren())
        if (auto* menu = dynamic_cast<GameWorldMenu*>(child)) open(menu);
    return scene;
}
}  // namespace

// Nothing is created when the table is built; the lambdas run only when a row is used. A non-empty
// second field means that the row takes a number, and a null last field means that it has no bare
// layer.
const std::vector<SceneTable::Row>& SceneTable::rows() {
    static const std::vector<Row> table =
        {
            {"GameMainMenu", "", [](int) { return GameMainMenu::createScene(); }, nullptr},
            {"GameWorldMenu", "", [](int) { return GameWorldMenu::createScene(); }, nullptr},
            {"GameLevelMenu", "CHAPTER",
             [](int chapter) { return worldMenuWith([chapter](GameWorldMenu* m) { m->openChapter(chapter); }); },
             nullptr},
            {"HeroSelectLayer", "", [](int) { return worldMenuWith([](GameWorldMenu* m) { m->showHeroLayer(); }); },
             [](int) { return static_cast<engine::Node*>(HeroSelectLayer::create()); }},
            {"Settings", "",
             [](int) {
        engine::Scene* scene = GameMainMenu::createScene();
        for (engine::Node* child : scene->getChildren())
            if (auto* title = dynamic_cast<GameMainMenu*>(child)) title->openSettings();
        return scene;
             },
             nullptr},
            {"TouchLayoutEditor", "",
             [](int) {
        engine::Scene* scene = GameMainMenu::createScene();
        for (engine::Node* child : scene->getChildren())
            if (auto* title = dynamic_cast<GameMainMenu*>(child)) title->openTouchEditor();
        return scene;
             },
             nullptr},
                                  {"WeaponSelectLayer", "",
                                   [](int) { return worldMenuWith([](GameWorldMenu* m) { m->showWeaponLayer(); }); },
                                   [](int) { return static_cast<engine::Node*>(WeaponSelectLayer::create()); }},
                                  {"ShopLayer", "TAB",
                                   [](int tab) {
        return worldMenuWith([tab](GameWorldMenu* m) {
            m->setCoinsMenuVisible(false);
            // The shop must be opened before the loop below, which looks for it among the menu's
            // children. Tab 1 skips the loop and leaves the shop as it opened.
            m->showShopLayer();
            if (tab > 1)
                for (engine::Node* child : m->getChildren())
                    if (auto* shop = dynamic_cast<ShopLayer*>(child)) shop->setVisibleBuyLayer(tab);
        });
                                   },
                                   [](int page) {
        ShopLayer* shop = ShopLayer::create();
        // Page 0 leaves the shop as created; only a positive page switches the tab.
        if (shop && page > 0) shop->setVisibleBuyLayer(page);
        return static_cast<engine::Node*>(shop);
                                  }},
                                  {"HouseLayer", "", [](int) { return HouseLayer::createScene(); }, nullptr},
                                  };
    return table;
}

const SceneTable::Row* SceneTable::find(const std::string& name) {
    for (const Row& r : rows())
        if (r.name == name) return &r;
    return nullptr;
}

// Rows with a number show its label, as in "GameWorldMenu, GameLevelMenu:CHAPTER". request puts
// this list into its error for an unknown name.
std::string SceneTable::names() {
    std::string out;
    for (const Row& r : rows()) {
        if (!out.empty()) out += ", ";
        out += r.name;
        if (!r.argHelp.empty()) out += ":" + r.argHelp;
    }
    return out;
}

// Splits at the first colon, so "ShopLayer:2" becomes the name ShopLayer and the argument 2. On
// failure only the error is set, and an earlier request stays as it was.
bool SceneTable::request(const std::string& text, std::string& error) {
    std::string name = text, arg;
    if (size_t colon = text.find(':'); colon != std::string::npos) {
        name = text.substr(0, colon);
        arg = text.substr(colon + 1);
    }
    const Row* row = find(name);
    if (!row) {
        error = "expects one of " + names();
        return false;
    }
    int value = 0;
    if (!row->argHelp.empty()) {
        char tail = 0;
        if (arg.empty()) arg = "1";  // the first chapter, the first tab
        // The extra %c catches anything after the number: "2" converts one item and passes, while
        // "2x" converts two and is refused.
        if (std::sscanf(arg.c_str(), "%d%c", &value, &tail) != 1 || value < 1 || value > 3) {
            const std::string what = row->argHelp == "TAB" ? "a tab" : "a chapter";
            error = name + " takes " + what + " from 1 to 3 (" + name + ":2)";
            return false;
        }
    } else if (!arg.empty()) {
        error = name + " takes no argument";
        return false;
    }
    requested() = {row, value};
    return true;
}

engine::Scene* SceneTable::takeRequested() {
    // Copied and cleared before the scene is built, so a request works once; the next call returns
    // null and createFirstScene falls back to the logo.
    Request r = requested();
    requested() = {};
    if (!r.row) return nullptr;
    GameMainMenu::loadSharedSheets();  // what the title would have loaded on the way
    return r.row->scene(r.arg);
}

// Only looks at the request without spending it; empty once takeRequested has run.
std::string SceneTable::requestedName() { return requested().row ? requested().row->name : ""; }

// Null for an unknown name as well as for a row without a bare layer, so callers must check. The
// hero and weapon rows ignore the page.
engine::Node* SceneTable::createLayer(const std::string& name, int page) {
    const Row* row = find(name);
    return row && row->layer ? row->layer(page) : nullptr;
}

void SceneTable::reset() { requested() = {}; }
