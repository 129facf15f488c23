// A gamepad plugged in and pulled out in the middle of a level, as an SDL virtual joystick (no
// device needed): the window's pad input turns it into the very key events a real pad gives, so
// it drives the hero through the HUD's mapping, and pulling it out lets go of all it held.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "engine/platform/GamepadInput.h"
#include "game/actors/Hero.h"
#include "game/level/GameLayer.h"
#include "game/ui/HudLayer.h"
#include "support/GameDriver.h"
#include "support/LevelEntry.h"

using testsupport::GameDriver;
using Control = HudLayer::Control;

TEST(Gamepad, PluggedInMidLevelDrivesTheHeroAndPulledOutLetsGoOfEverything) {
    GameDriver d;
    GameLayer* layer = testsupport::enterTestLevel(d, "t_flat");
    ASSERT_NE(layer, nullptr);
    HudLayer* hud = layer->hud;
    Hero* hero = layer->getMyHero();
    ASSERT_TRUE(d.stepUntil([&] { return hero->isOnGround; }, 300));
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    {
        engine::GamepadInput pads(d.view());
        auto pump = [&] {
            SDL_GameControllerUpdate();
            SDL_PumpEvents();
            SDL_Event e;
            while (SDL_PollEvent(&e)) pads.handle(e);
            d.step();
        };
        pump();
        const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                                    SDL_CONTROLLER_BUTTON_MAX, 0);
        ASSERT_GE(index, 0) << SDL_GetError();
        pump();
        ASSERT_EQ(pads.padCount(), 1u);
        SDL_Joystick* joy = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
        ASSERT_NE(joy, nullptr);
        // The stick to the right and A down: right and jump, as on a real pad.
        SDL_JoystickSetVirtualAxis(joy, SDL_CONTROLLER_AXIS_LEFTX, 30000);
        SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
        pump();
        EXPECT_TRUE(hud->isPressed(Control::Right));
        EXPECT_TRUE(hud->isPressed(Control::Jump));
        EXPECT_TRUE(hero->isMoveRight);
        // Pulled out with both held.
        SDL_JoystickDetachVirtual(index);
        pump();
        EXPECT_EQ(pads.padCount(), 0u);
        EXPECT_FALSE(hud->isPressed(Control::Right));
        EXPECT_FALSE(hud->isPressed(Control::Jump));
        EXPECT_FALSE(hero->isMoveRight);
    }
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}
