/*
 * Prepares the menu screens: frame and design size are equal, so one point is one pixel, and the
 * shared sheets are loaded before the scene is created.
 */
#include "support/MenuEntry.h"

#include "game/menus/GameMainMenu.h"
#include "game/menus/GameWorldMenu.h"

namespace testsupport {

GameDriver::Options menuScreen() {
    GameDriver::Options o;
    o.frame = engine::Size(1136, 640);
    o.design = engine::Size(1136, 640);
    o.policy = engine::ResolutionPolicy::FIXED_HEIGHT;
    return o;
}

void enterWorldMenu(GameDriver& d) {
    GameMainMenu::loadSharedSheets();
    d.run(GameWorldMenu::createScene());
    d.step(2);
}

}  // namespace testsupport
