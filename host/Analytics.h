// The analytics service as the game sees it: a session started with an application key and a
// channel, told when the app goes to the background and comes back, sent events with and without
// attributes, and ended at exit. Reports are fire-and-forget; nothing comes back to the game.
//
// The game reaches the service through Analytics::getInstance(); a platform build may install its
// own implementation with setInstance() before start-up. The default is the desktop journal.
#pragma once
#include <map>
#include <string>

namespace host {

class Analytics {
public:
    using Attributes = std::map<std::string, std::string>;

    virtual ~Analytics() = default;

    virtual void start(const std::string& appKey, const std::string& channel) = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    virtual void event(const std::string& eventId, const std::string& label = std::string()) = 0;
    virtual void event(const std::string& eventId, const Attributes& attributes, int counter) = 0;
    virtual void end() = 0;

    // The installed service; a DesktopAnalytics on first use when none was installed.
    static Analytics* getInstance();
    // Installs a service (the caller keeps ownership; nullptr restores the default).
    static void setInstance(Analytics* analytics);

    // The application key is the deployer's setting, never part of the code: the environment
    // variable IRONLEAP_ANALYTICS_KEY, else the first line of "analytics_key.txt" in the writable
    // directory, else empty.
    static std::string applicationKey();
};

}  // namespace host
