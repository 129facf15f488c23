/*
 * Installs a sink that appends each engine log line to this object's vector. The sink holds this
 * object's address, so the destructor has to remove it before the vector goes.
 */
#include "support/LogCapture.h"

#include "engine/base/Log.h"

namespace testsupport {

LogCapture::LogCapture() {
    engine::setLogToStderr(false);
    engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
}

LogCapture::~LogCapture() {
    engine::setLogSink(nullptr);
    engine::setLogToStderr(true);
}

bool LogCapture::contains(const std::string& text) const {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

std::string LogCapture::all() const {
    std::string s;
    for (const auto& l : lines) s += l + "\n";
    return s;
}

}  // namespace testsupport
