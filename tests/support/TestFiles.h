// Files for tests: a temporary directory that is removed with everything in it, and whole-file
// reads and writes.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// This test process's own temporary root, made on first use under the suite's root in the build
// tree (IRONLEAP_TEST_TMP) and removed when the process's tests end. TMPDIR and TEST_TMPDIR point
// at it from then on, so forked children and the programs a test starts put their files there
// too: a child that ends with _exit (no destructors) leaves nothing behind once the parent goes.
const std::string& processTempRoot();
// Removes the process's root with everything in it (only in the process that made it).
void removeProcessTempRoot();

// A fresh directory under the process's temporary root; removed, contents and all, when destroyed.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // With a trailing '/'; empty when the directory could not be made.
    const std::string& path() const { return path_; }
    std::string operator/(const std::string& name) const { return path_ + name; }

private:
    std::string path_;
};

// Writes the bytes, making the parent directories first.
void writeFile(const std::string& path, const std::string& bytes);
void writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
// The whole file; empty when it cannot be read.
std::string readFile(const std::string& path);
// The file's lines without their line ends; none when it cannot be read.
std::vector<std::string> readLines(const std::string& path);

}  // namespace testsupport
