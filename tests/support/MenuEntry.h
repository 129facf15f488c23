// Going to the menus the way start-up does, for the tests and benchmarks of the menu screens: the
// menus' own design size, and the chapter menu.
#pragma once
#include "support/GameDriver.h"

namespace testsupport {

// The menus' own design size, as start-up sets it for a phone-shaped window: 1136 x 640 pixels
// and points, fixed height.
GameDriver::Options menuScreen();

// The chapter menu as the title's start button leads to it: the shared sheets loaded, the menu
// run and past its first two frames.
void enterWorldMenu(GameDriver& d);

}  // namespace testsupport
