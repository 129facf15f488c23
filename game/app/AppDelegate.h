// The application object: what the platform loop calls when launching has finished, when the app
// goes to the background and comes back, and when it is destroyed.
#pragma once
#include <string>

#include "engine/base/Types.h"
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
public:
    // Surface bits asked of the platform before the surface is created.
    struct GLContextAttrs {
        int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8;
    };
    static constexpr float kDesignWidth = 1136, kDesignHeight = 640;
    static constexpr const char* kAnalyticsChannel = "KESTRA";

    AppDelegate();
    ~AppDelegate() override;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    static GLContextAttrs getGLContextAttrs() { return {}; }

    // The start-up sequence; the logo scene is running when it returns.
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    // --list-taps: the names a tap reaches on the last screen shown.
    void applicationWillTerminate() override;
    // Switching away from the window pauses a level as its pause button would (the music stops
    // with it) and stops the menus' music; coming back resumes the menus' music only: a paused
    // level waits for the player.
    void applicationDidLoseFocus() override { focusLost(); }
    void applicationDidGainFocus() override { focusGained(); }
    static void focusLost();
    static void focusGained();
    // The stored settings, read (unless already read for the window) and put in force (the volumes).
    static void applySettings(bool read = true);
    // The window the player left last time, and keeping the one left now.
    bool preferredWindow(WindowPlace& out) override;
    void windowClosed(const WindowPlace& place) override;

    void loadWeaponsTable();

    // The menus' design resolution for a frame (pixels): tablets (width a multiple of 1024) get
    // 1024 × 768, frames whose height is a multiple of 750 get 1334 × 750, the rest 1136 × 640.
    // `branch` receives the log word ("ipad", "iphone6") or stays empty.
    static engine::Size designResolutionFor(const engine::Size& frame, std::string* branch = nullptr);

    // A new player's first grants: "c1_level1" open, weapon 0 owned, the life clock at now and
    // 1000 coins. Nothing for a save that already has "c1_level1" open. True when granted.
    static bool giveFirstRunGrants();

    // What the host's native end entry runs: logs "over end" and ends the analytics session.
    static void onHostEnd();

private:
    bool settingsRead_ = false;  // by preferredWindow, before launching
};
