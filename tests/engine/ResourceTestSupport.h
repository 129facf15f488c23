// Helpers of the resource tests: a temporary directory, file writing, and a log capture.
#pragma once
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"

namespace restest {

// Owns one directory on disk from construction to destruction, so paths built from it are good
// only while the object lives.
class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "ironleap-res-XXXXXX").string();
        // mkdtemp replaces the X characters inside tmpl itself, so tmpl holds the real name
        // afterwards. The added slash lets operator/ simply join strings; on failure the path
        // stays empty.
        path_ = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
    }
    ~TempDir() {
        // The error_code form reports a failed removal without throwing, which a destructor must
        // not do.
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

inline void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

inline void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string readFile(const std::string& path) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Collects the engine's log lines while alive, and keeps them off stderr.
class LogCapture {
public:
    LogCapture() {
        engine::setLogToStderr(false);
        // The sink holds a pointer to this object, so the destructor has to unset it before lines
        // goes away.
        engine::setLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() {
        engine::setLogSink(nullptr);
        engine::setLogToStderr(true);
    }
    bool contains(const std::string& s) const {
        for (const auto& l : lines)
            if (l.find(s) != std::string::npos) return true;
        return false;
    }
    std::string all() const {
        std::string s;
        for (const auto& l : lines) s += l + "\n";
        return s;
    }
    std::vector<std::string> lines;
};

}  // namespace restest
