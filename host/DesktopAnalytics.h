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

    // The journal file: the writable directory at the time of the call + kFileName.
    static std::string journalPath();

private:
    void append(const std::string& jsonLine);
};

}  // namespace host
