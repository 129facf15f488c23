/*
 * Turns each analytics call into a JSON object built by hand and appends it as one line to the
 * journal. The event methods put their text together from quote() and call(), then hand it to
 * append(), which does all the checks and the writing. Failures are logged and the line is
 * dropped, so callers learn nothing of them. The path is worked out once and kept until start()
 * clears it.
 */
#include "host/DesktopAnalytics.h"

#include <cstdio>

#include <sys/stat.h>

#include "engine/base/Log.h"
#include "engine/resource/FileUtils.h"

namespace host {

namespace {

// Line breaks inside a value are escaped, which keeps each record on a single line of the journal.
std::string quote(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                out += buf;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    return out + "\"";
}

// Leaves the object open: the caller adds its fields and must supply the closing brace.
std::string call(const char* name) { return std::string("{\"call\":") + quote(name); }

}  // namespace

std::string DesktopAnalytics::journalPath() {
    if (path_.empty()) path_ = engine::FileUtils::getInstance()->getWritablePath() + kFileName;
    return path_;
}

void DesktopAnalytics::append(const std::string& jsonLine) {
    // No writable folder at all was already told once; the journal then stays unwritten quietly.
    if (!engine::FileUtils::getInstance()->isWritablePathUsable()) return;
    std::string path = journalPath();
    // Only a regular file is appended to: opening a FIFO for writing waits for a reader forever.
    struct stat st;
    // A missing file makes stat fail and passes this test, so that fopen can create it.
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        if (!warnedNotRegular_)
            engine::logError("analytics", "%s: not a regular file; the journal is not written", path.c_str());
        warnedNotRegular_ = true;
        return;
    }
    FILE* f = std::fopen(path.c_str(), "a");
    if (!f) {
        engine::logError("analytics", "%s: cannot append to the journal", path.c_str());
        return;
    }
    std::fputs(jsonLine.c_str(), f);
    std::fputc('\n', f);
    std::fclose(f);
}

void DesktopAnalytics::start(const std::string& appKey, const std::string& channel) {
    path_.clear();  // a new session journals into the writable directory of now
    append(call("start") + ",\"key\":" + quote(appKey) + ",\"channel\":" + quote(channel) + "}");
}

void DesktopAnalytics::applicationDidEnterBackground() { append(call("background") + "}"); }

void DesktopAnalytics::applicationWillEnterForeground() { append(call("foreground") + "}"); }

void DesktopAnalytics::event(const std::string& eventId, const std::string& label) {
    append(call("event") + ",\"id\":" + quote(eventId) + ",\"label\":" + quote(label) + "}");
}

void DesktopAnalytics::event(const std::string& eventId, const Attributes& attributes, int counter) {
    std::string attrs = "{";
    for (const auto& [k, v] : attributes) {
        // A size of 1 means only the opening brace is there, so the first pair gets no comma:
        // {"a":"1","b":"2"}.
        if (attrs.size() > 1) attrs += ",";
        attrs += quote(k) + ":" + quote(v);
    }
    attrs += "}";
    append(call("event") + ",\"id\":" + quote(eventId) + ",\"attributes\":" + attrs +
           ",\"counter\":" + std::to_string(counter) + "}");
}

void DesktopAnalytics::end() { append(call("end") + "}"); }

}  // namespace host
