// The host activity: the platform side of the app, reached by calling its void, argument-less
// methods by name ("share", "rate", "more", "exit", "showBannerAd", "colseBannerAd", "gamestart",
// "gamepause", "gamegift"). On the phone this is the Java activity behind JNI; on desktop it is
// DesktopHostActivity. When the host ends the app it calls back into the game's end handler.
#pragma once
#include <functional>
#include <string>

namespace host {

class HostActivity {
public:
    virtual ~HostActivity() = default;

    // Calls the named method; false when the host has no such method (nothing is then done).
    virtual bool callVoidMethod(const std::string& method) = 0;

    // The activity, or nullptr when there is none: callers then call nothing. The default is the
    // desktop activity (the browser one in a web build); a platform build installs its own with
    // setAppActivity() (the caller keeps ownership; nullptr restores the default).
    static HostActivity* getAppActivity();
    static void setAppActivity(HostActivity* activity);

    // Calls `method` on the activity if there is one. The game's usual way in.
    static bool call(const std::string& method);

    // What runs when the host ends the app (the game installs it at start-up). notifyEnd() is what
    // the platform's native end entry calls.
    static void setEndHandler(std::function<void()> handler);
    static void notifyEnd();
};

}  // namespace host
