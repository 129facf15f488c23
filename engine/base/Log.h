// The engine's log: printf-style lines on standard error, one whole line per call.
// Tests and tools may install a sink to capture lines as well.
#pragma once
#include <functional>
#include <string>

namespace engine {

void log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// A tagged error line, e.g. logError("texture", "cannot load \"%s\": %s", name, why)
// prints `texture: cannot load "x.png": file not found`.
void logError(const char* module, const char* fmt, ...) __attribute__((format(printf, 2, 3)));

using LogSink = std::function<void(const std::string& line)>;
// Receives every line (without the newline) in addition to stderr. Pass nullptr to remove it.
void setLogSink(LogSink sink);
// When false, lines go only to the sink (tests keep their output quiet this way).
void setLogToStderr(bool on);

}  // namespace engine
