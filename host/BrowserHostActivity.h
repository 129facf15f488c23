// The host activity in a web page. Every call is logged as "host <method>" and none fails:
// "share" opens the browser's share sheet where it has one (the page's address), "rate" and "more"
// are logged, "exit" runs the game's end handler and reloads the page, which starts the game again
// at its title (a page cannot close its own tab), the banner and game-state calls do nothing.
#pragma once
#include "host/HostActivity.h"

namespace host {

class BrowserHostActivity : public HostActivity {
public:
    bool callVoidMethod(const std::string& method) override;
};

}  // namespace host
