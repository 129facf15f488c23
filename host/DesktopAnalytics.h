// Analytics on desktop: every call becomes one JSON line appended to "analytics.jsonl" in the
// writable directory, so runs can be inspected and tests can check what was reported.
#pragma once
#include <string>

#include "host/Analytics.h"

namespace host {

class DesktopAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";

    void start(const std::string& appKey, const std::string& channel) override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void event(const std::string& eventId, const std::string& label) override;
    void event(const std::string& eventId, const Attributes& attributes, int counter) override;
    void end() override;

    // The journal file: kFileName in the writable directory as it was when the session started
    // (or at the first call), so the closing line lands beside the others even when it comes
    // after the engine's file services are gone.
    std::string journalPath();

private:
    void append(const std::string& jsonLine);
    std::string path_;
    bool warnedNotRegular_ = false;
};

}  // namespace host
