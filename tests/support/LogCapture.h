// Collects the engine's log lines while alive, and keeps them off stderr.
#pragma once
#include <string>
#include <vector>

namespace testsupport {

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Whether any line holds `text`.
    bool contains(const std::string& text) const;
    // Every line, each ended by '\n': for failure messages.
    std::string all() const;

    std::vector<std::string> lines;
};

}  // namespace testsupport
