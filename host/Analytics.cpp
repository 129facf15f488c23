/*
 * Chooses where reports go and finds the key that a session starts with; the installed pointer is
 * looked at on every request, so the journal object is built only once a request finds none
 * installed.
 */
#include "host/Analytics.h"

#include <cstdlib>
#include <vector>

#include "engine/resource/FileUtils.h"
#include "host/DesktopAnalytics.h"

namespace host {

namespace {
Analytics* gInstalled = nullptr;
}

Analytics* Analytics::getInstance() {
    if (gInstalled) return gInstalled;
    static DesktopAnalytics desktop;
    return &desktop;
}

void Analytics::setInstance(Analytics* analytics) { gInstalled = analytics; }

std::string Analytics::applicationKey() {
    // A variable that is set but empty still wins: the key is then empty and the file is not read.
    if (const char* env = std::getenv("IRONLEAP_ANALYTICS_KEY")) return env;
    // Read through FileUtils, which opens regular files only (a FIFO there would block start-up).
    std::vector<uint8_t> bytes;
    engine::FileUtils::readFile(engine::FileUtils::getInstance()->getWritablePath() + "analytics_key.txt", bytes);
    std::string key(bytes.begin(), bytes.end());
    key = key.substr(0, key.find('\n'));
    if (!key.empty()) {
        const char* blank = " \t\r\n";
        // For " ab \r", first is 1 and the last non-blank is 2, so 2 - 1 + 1 = 2 characters
        // remain: "ab".
        size_t first = key.find_first_not_of(blank);
        if (first == std::string::npos) return std::string();
        key = key.substr(first, key.find_last_not_of(blank) - first + 1);
    }
    return key;
}

}  // namespace host
