// The host activity on desktop. Every call is logged as "host <method>"; "exit" ends the program
// through the Director after running the game's end handler, "share" names the screenshot it would
// share, "rate" and "more" name what they would open, the banner and game-state calls are only
// logged.
#pragma once
#include "host/HostActivity.h"

namespace host {

class DesktopHostActivity : public HostActivity {
public:
    // The screenshot the game captures before asking to share, in the writable directory.
    static constexpr const char* kScreenshotName = "screenshoot.jpg";

    bool callVoidMethod(const std::string& method) override;
};

}  // namespace host
