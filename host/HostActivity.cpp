/*
 * Holds the two process-wide settings, the installed activity and the end handler, and routes
 * calls by name to whichever activity is current.
 */
#include "host/HostActivity.h"

#include "host/BrowserHostActivity.h"
#include "host/DesktopHostActivity.h"

namespace host {

namespace {
HostActivity* gInstalled = nullptr;
// A function-local static is built on first use, so a handler can be set even during another
// file's static initialisation.
std::function<void()>& endHandler() {
    static std::function<void()> handler;
    return handler;
}
}  // namespace

HostActivity* HostActivity::getAppActivity() {
    if (gInstalled) return gInstalled;
#ifdef __EMSCRIPTEN__
    static BrowserHostActivity browser;
    return &browser;
#else
    static DesktopHostActivity desktop;
    return &desktop;
#endif
}

void HostActivity::setAppActivity(HostActivity* activity) { gInstalled = activity; }

bool HostActivity::call(const std::string& method) {
    HostActivity* activity = getAppActivity();
    return activity && activity->callVoidMethod(method);
}

void HostActivity::setEndHandler(std::function<void()> handler) { endHandler() = std::move(handler); }

void HostActivity::notifyEnd() {
    // Calling an empty std::function would throw, so without a handler this does nothing.
    if (endHandler()) endHandler()();
}

}  // namespace host
