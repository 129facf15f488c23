/*
 * Carries out host calls by comparing the method name, mostly by logging what a device would do.
 * Known names fall through to the shared return true, and an unknown one is logged a second time
 * and returns false.
 */
#include "host/DesktopHostActivity.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/resource/FileUtils.h"

namespace host {

bool DesktopHostActivity::callVoidMethod(const std::string& method) {
    engine::log("host %s", method.c_str());
    if (method == "exit") {
        // The end handler runs first, so the game can still use the engine before the Director is
        // told to end.
        notifyEnd();
        engine::Director::getInstance()->end();
    } else if (method == "share") {
        engine::log("host share: %s%s", engine::FileUtils::getInstance()->getWritablePath().c_str(), kScreenshotName);
    } else if (method == "rate") {
        engine::log("host rate: would open the game's rating page");
    } else if (method == "more") {
        engine::log("host more: would open the list of more games");
    } else if (method == "showBannerAd" || method == "colseBannerAd" || method == "gamestart" ||
               method == "gamepause" || method == "gamegift") {
        // Banners and game-state notices have nothing to show on desktop.
    } else {
        engine::log("host %s: no such method", method.c_str());
        return false;
    }
    return true;
}

}  // namespace host
