#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <sys/stat.h>
#include <unistd.h>

namespace testsupport {

namespace {
pid_t gRootOwner = 0;
// Never destroyed, so the exit handler below can still read it after static destructors ran.
const std::string* gRoot = nullptr;

void removeAtExit() {
    if (!gRoot || gRootOwner != getpid()) return;
    std::error_code ec;
    std::filesystem::remove_all(*gRoot, ec);
}
}  // namespace

const std::string& processTempRoot() {
    static const std::string& root =
        *(gRoot = new std::string([]() -> std::string {
              // A program a test started (a driver, a helper) works in its parent's root, which the
              // parent removes: the child may well be killed before it could clean up.
              const std::string suite = IRONLEAP_TEST_TMP;
              if (const char* inherited = std::getenv("TMPDIR");
                  inherited && std::string(inherited).rfind(suite + "/", 0) == 0)
                  return inherited;
              std::error_code ec;
              std::filesystem::create_directories(IRONLEAP_TEST_TMP, ec);
              std::string tmpl = std::string(IRONLEAP_TEST_TMP) + "/p" + std::to_string(getpid()) + "-XXXXXX";
              if (!mkdtemp(tmpl.data())) return std::filesystem::temp_directory_path().string();
              // Others may pass through, as through /tmp: some tests run a child as another user.
              chmod(tmpl.c_str(), 0755);
              gRootOwner = getpid();
              // Programs without the test environment's tear-down (the benchmarks) remove it at exit.
              std::atexit(removeAtExit);
              setenv("TMPDIR", tmpl.c_str(), 1);
              setenv("TEST_TMPDIR", tmpl.c_str(), 1);
              return tmpl;
          }()));
    return root;
}

void removeProcessTempRoot() {
    processTempRoot();
    removeAtExit();  // only in the process that made it: a forked child's root is its parent's
}

TempDir::TempDir() {
    std::string tmpl = processTempRoot() + "/ironleap-test-XXXXXX";
    path_ = mkdtemp(tmpl.data()) ? tmpl + "/" : std::string();
}

TempDir::~TempDir() {
    // File system errors land in ec instead of being thrown out of the destructor.
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

void writeFile(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void writeFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    writeFile(path, std::string(bytes.begin(), bytes.end()));
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

}  // namespace testsupport
