/*
 * Answers host calls by name, passing "exit" and "share" to the page's ironleapHost hook if it has
 * one, and accepting the other known names with only a log line.
 */
#include "host/BrowserHostActivity.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "engine/base/Log.h"

namespace host {

bool BrowserHostActivity::callVoidMethod(const std::string& method) {
    engine::log("host %s", method.c_str());
#ifdef __EMSCRIPTEN__
    if (method == "exit") {
        // The game's end handler runs before the page hears of the exit, while the game is still
        // loaded.
        notifyEnd();
        EM_ASM({
            if (Module.ironleapHost) Module.ironleapHost("exit");
        });
        return true;
    }
    if (method == "share") {
        EM_ASM({
            if (Module.ironleapHost) Module.ironleapHost("share");
        });
        return true;
    }
#endif
    if (method == "exit" || method == "share" || method == "rate" || method == "more" || method == "showBannerAd" ||
        method == "colseBannerAd" || method == "gamestart" || method == "gamepause" || method == "gamegift")
        return true;
    engine::log("host %s: no such method", method.c_str());
    return false;
}

}  // namespace host
