/*
 * Formats each call into one complete string, then emit writes it to stderr and the installed
 * sink. One mutex guards both outputs and both settings, so lines from different threads do not
 * mix.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {
std::mutex gMutex;  // the texture loader thread may log too
LogSink gSink;
bool gToStderr = true;

void emit(const std::string& line) {
    std::lock_guard<std::mutex> lock(gMutex);
    if (gToStderr) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
        std::fflush(stderr);
    }
    // The sink runs with gMutex held, and that mutex is not recursive, so a sink must not log or
    // call the setters here.
    if (gSink) gSink(line);
}

std::string vformat(const char* fmt, va_list ap) {
    va_list copy;
    va_copy(copy, ap);
    // This pass only measures the length. It uses up the va_list it is given, so it works on a
    // copy and leaves ap for the real formatting.
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    if (n <= 0) return {};
    std::string s(static_cast<size_t>(n), '\0');
    std::vsnprintf(s.data(), s.size() + 1, fmt, ap);
    return s;
}
}  // namespace

void log(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    emit(s);
}

void logError(const char* module, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::string s = vformat(fmt, ap);
    va_end(ap);
    emit(std::string(module) + ": " + s);
}

void setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(gMutex);
    gSink = std::move(sink);
}

void setLogToStderr(bool on) {
    std::lock_guard<std::mutex> lock(gMutex);
    gToStderr = on;
}

}  // namespace engine
