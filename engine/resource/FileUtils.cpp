/*
 * Turns resource names into paths on disk, reads whole files and property lists, and picks the
 * folder for saves. Plain lookups go through fullPathForFilename, which tries the search paths,
 * then the root, and remembers hits until one of those is changed; the existence checks and
 * loaders build on it. Names found inside other resource files go through resolveReference
 * instead, which judges by path text alone and also allows the project root that useProjectRootFor
 * chose earlier. The mutex is not recursive, so a method holding it must not call another that
 * locks.
 */
#include "engine/resource/FileUtils.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/base/Log.h"
#include "engine/resource/PlistReader.h"

#ifndef IRONLEAP_DEFAULT_RES_DIR
// Used only when the build defines no tree of its own; being relative, it is then looked up from
// the working directory.
#define IRONLEAP_DEFAULT_RES_DIR "res"
#endif

namespace engine {

namespace {

// Made on the first getInstance() call, and made afresh by the next call after destroyInstance(),
// which leaves earlier pointers dangling.
FileUtils* gInstance = nullptr;

// Roots and search paths are kept in this form so a name can simply be appended. An empty string
// stays empty: a slash would turn it into the filesystem root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir.push_back('/');
    return dir;
}

// True for directories too. stat follows symbolic links, so a link whose target is gone counts as
// absent.
bool exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool isDir(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// readlink writes no terminating zero, so the string is built from the returned length. The result
// ends in '/', or is empty when the link cannot be read.
std::string exeDir() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    std::string p(buf, static_cast<size_t>(n));
    return FileUtils::dirname(p);
}

// A variable that is set but empty counts as unset. The folder named by the environment is taken
// without checking that it exists.
std::string chooseRoot() {
    if (const char* env = std::getenv("IRONLEAP_RES_DIR"); env && *env) return withSlash(env);
    // Only beside a program whose place is known: without one (a browser build has no
    // /proc/self/exe) "res" would be looked up relative to wherever the program started.
    if (std::string dir = exeDir(); !dir.empty() && isDir(dir + "res")) return withSlash(dir + "res");
    return withSlash(IRONLEAP_DEFAULT_RES_DIR);
}

// Tries each place in turn, skipping empty values; the last resort is relative to the working
// directory. Only the path is built here; getWritablePath creates the folder.
std::string defaultWritablePath() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return withSlash(xdg) + "ironleap/";
    if (const char* home = std::getenv("HOME"); home && *home) return withSlash(home) + ".local/share/ironleap/";
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir && *pw->pw_dir)
        return withSlash(pw->pw_dir) + ".local/share/ironleap/";  // HOME unset: the account's home
    return "./ironleap-data/";
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (!gInstance) gInstance = new FileUtils();
    return gInstance;
}

void FileUtils::destroyInstance() {
    delete gInstance;
    gInstance = nullptr;
}

// The root is chosen once, here: a later change of the environment has no effect on a living
// instance.
FileUtils::FileUtils() : root_(chooseRoot()) {}

// The cache must go with the old root, since its entries are full paths built from it.
void FileUtils::setDefaultResourceRootPath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = withSlash(dir);
    fullPathCache_.clear();
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    for (const auto& p : paths) searchPaths_.push_back(withSlash(p));
    fullPathCache_.clear();
}

// The first match wins in lookups, so a path added at the front overrides same-named files in all
// the later ones.
void FileUtils::addSearchPath(const std::string& path, bool front) {
    std::lock_guard<std::mutex> lock(mutex_);
    std::string p = withSlash(path);
    if (front) searchPaths_.insert(searchPaths_.begin(), p);
    else searchPaths_.push_back(p);
    fullPathCache_.clear();
}

std::string FileUtils::dirname(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Absolute names skip both lock and cache. For the others the order is cache, search paths from
// first to last, then the root.
std::string FileUtils::fullPathForFilename(const std::string& name) {
    if (name.empty()) return {};
    if (name[0] == '/') return exists(name) ? name : std::string();
    std::lock_guard<std::mutex> lock(mutex_);
    // A cached hit is not checked on disk again, so a file deleted since still resolves until the
    // cache is cleared.
    if (auto it = fullPathCache_.find(name); it != fullPathCache_.end()) return it->second;
    std::string found;
    for (const auto& sp : searchPaths_) {
        // With root "/r/", search path "hd/" and name "a.png" this gives "/r/hd/a.png". An empty
        // search path is fine: sp[0] then reads the terminating zero, and the root itself is
        // searched.
        std::string candidate = (sp[0] == '/' ? sp : root_ + sp) + name;
        if (exists(candidate)) {
            found = candidate;
            break;
        }
    }
    if (found.empty() && exists(root_ + name)) found = root_ + name;
    // Misses are not cached: a file may be written later (saves, screenshots).
    if (!found.empty()) fullPathCache_[name] = found;
    return found;
}

namespace {

// Pure text work after the working directory is prepended: "/a/b/../c" becomes "/a/c", links are
// not followed and nothing needs to exist. A trailing '/' survives, so callers that compare or
// print must allow for it.
std::string absoluteNormal(const std::string& path) {
    std::error_code ec;
    std::filesystem::path p = std::filesystem::absolute(path.empty() ? "." : path, ec);
    if (ec) p = path;
    return p.lexically_normal().string();
}

// Whether `path` is `dir` or lies under it (both absolute and normalised).
bool isInside(const std::string& path, std::string dir) {
    if (!dir.empty() && dir.back() == '/') dir.pop_back();
    // The character after the prefix must be a slash: "/res2/a" starts with "/res" but its next
    // character is '2', so it is outside. For the directory "/" the prefix has become empty and
    // every absolute path matches.
    return path == dir ||
           (path.size() > dir.size() && path.compare(0, dir.size(), dir) == 0 && path[dir.size()] == '/');
}

}  // namespace

// Gives back one of two kinds of result: a name still relative to the root when both `dir` and
// `name` are relative, otherwise an absolute path. `why` is set only on failure.
std::string FileUtils::resolveReference(const std::string& dir, const std::string& name, std::string& why) {
    if (name.empty()) {
        why = "is empty";
        return {};
    }
    std::vector<std::string> bases;
    std::string project, projectWhat;
    {
        // The shared paths are copied under the lock, and the checks below run on the copies
        // without it.
        std::lock_guard<std::mutex> lock(mutex_);
        bases.push_back(absoluteNormal(root_));
        for (const auto& sp : searchPaths_) bases.push_back(absoluteNormal(sp[0] == '/' ? sp : root_ + sp));
        project = projectRoot_;
        projectWhat = projectRootWhat_;
    }
    std::string tree = bases.front();  // named without its trailing '/' in messages
    if (tree.size() > 1 && tree.back() == '/') tree.pop_back();
    if (name[0] != '/' && (dir.empty() || dir[0] != '/')) {
        // Relative to the resource root: stays a name, so the search paths still apply to it.
        std::string n = std::filesystem::path(dir.empty() ? name : dir + "/" + name).lexically_normal().string();
        // After normalising, steps that climb out can only stand at the front. From "maps",
        // "../img/a.png" becomes "img/a.png" and passes, while "../../a.png" becomes "../a.png"
        // and is refused. A file called "..a" is still allowed.
        if (n != ".." && n.rfind("../", 0) != 0) return n;
        why = "lies outside the resource tree " + tree;
        return {};
    }
    std::string from = dir.empty() ? bases.front() : absoluteNormal(dir);
    std::string full = name[0] == '/' ? absoluteNormal(name) : absoluteNormal(from + "/" + name);
    // A project root replaces the naming file's own folder rather than adding to it, so with one
    // set, a neighbour outside the project is refused.
    bases.push_back(project.empty() ? from : project);
    for (const std::string& b : bases)
        if (isInside(full, b)) return full;
    why = "lies outside the resource tree " + tree + " and " +
          (project.empty() ? "the folder of the file that names it, " +
                                 (from.size() > 1 && from.back() == '/' ? from.substr(0, from.size() - 1) : from) +
                                 " (no .tiled-project above it, no --root)"
                           : projectWhat);
    return {};
}

// Only stores the folder; the project root in force changes at the next useProjectRootFor().
void FileUtils::setRootFlag(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    rootFlag_ = dir.empty() ? std::string() : absoluteNormal(dir);
}

// The directory walk runs between two short locks, so name lookups on other threads do not wait
// for it.
void FileUtils::useProjectRootFor(const std::string& file) {
    std::string flag;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        flag = rootFlag_;
    }
    // With neither a flag nor a project found, both strings stay empty, which also clears the root
    // left by an earlier file.
    std::string root = flag, what;
    if (!flag.empty()) {
        what = "the root given by --root, " + flag;
    } else if (std::string project = findTiledProject(file); !project.empty()) {
        root = project;
        what = "its Tiled project's folder, " + project;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    projectRoot_ = root;
    projectRootWhat_ = what;
}

void FileUtils::clearProjectRoot() {
    std::lock_guard<std::mutex> lock(mutex_);
    projectRoot_.clear();
    projectRootWhat_.clear();
}

std::string FileUtils::getProjectRoot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return projectRoot_;
}

// Climbs from the file's folder towards the filesystem root, at most 64 levels, and stops at the
// first folder holding a project.
std::string FileUtils::findTiledProject(const std::string& file) {
    std::error_code ec;
    std::filesystem::path dir = std::filesystem::path(absoluteNormal(file)).parent_path();
    for (int depth = 0; depth < 64 && !dir.empty(); ++depth) {
        // Errors go to `ec` instead of being thrown: a folder that cannot be listed ends this loop
        // and the search goes on in its parent.
        for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            const std::filesystem::path& p = it->path();
            if (p.extension() == ".tiled-project" && it->is_regular_file(ec)) return dir.string();
        }
        // The parent of the root path is the root itself, so without this the same folder would be
        // listed until the depth limit.
        if (dir == dir.root_path()) break;
        dir = dir.parent_path();
    }
    return {};
}

// Whatever is not a directory counts, even a FIFO or device that readFile would refuse.
bool FileUtils::isFileExist(const std::string& name) {
    std::string p = fullPathForFilename(name);
    return !p.empty() && !isDir(p);
}

bool FileUtils::isDirectoryExist(const std::string& name) {
    std::string p = fullPathForFilename(name);
    return !p.empty() && isDir(p);
}

std::string FileUtils::notARegularFile(const std::string& path) {
    struct stat st;
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return "missing";
    if (S_ISREG(st.st_mode)) return {};
    if (S_ISDIR(st.st_mode)) return "a directory";
    if (S_ISFIFO(st.st_mode)) return "a FIFO";
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode)) return "a device";
    if (S_ISSOCK(st.st_mode)) return "a socket";
    return "not a regular file";
}

// `out` is emptied first and again on a read error, so a failure never leaves old or partial bytes
// in it.
bool FileUtils::readFile(const std::string& fullPath, std::vector<uint8_t>& out, std::string* why) {
    out.clear();
    if (std::string what = notARegularFile(fullPath); !what.empty()) {
        // Gives either "file not found" or a phrase such as "is a directory, not a file", worded
        // to follow the file's name in a message.
        if (why) *why = what == "missing" ? "file not found" : "is " + what + ", not a file";
        return false;
    }
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) {
        if (why) *why = std::strerror(errno);
        return false;
    }
    uint8_t buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.insert(out.end(), buf, buf + n);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart.
    bool ok = !std::ferror(f);
    std::fclose(f);
    if (!ok) {
        out.clear();
        if (why) *why = "read error";
    }
    return ok;
}

// A name that does not resolve passes "" on to readFile, which reports it as missing, so no
// separate check is needed.
std::string FileUtils::getStringFromFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!readFile(fullPathForFilename(name), bytes)) return {};
    return std::string(bytes.begin(), bytes.end());
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& name) {
    std::vector<uint8_t> bytes;
    readFile(fullPathForFilename(name), bytes);
    return bytes;
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::string path;
    size_t pos = 0;
    while (pos != std::string::npos) {
        // Starting one past the last slash skips a leading '/': "/a/b" is handled as "/a", then
        // "/a/b", where npos ends the loop.
        pos = dir.find('/', pos + 1);
        path = dir.substr(0, pos);
        if (path.empty() || isDir(path)) continue;
        // EEXIST is accepted because someone else may have made the folder since the isDir test.
        // If a plain file has the name instead, the final isDir answers false.
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return isDir(dir);
}

// The path is returned even when the folder could not be made; isWritablePathUsable() tells the
// difference. Creation is tried again on each call while the folder is absent.
std::string FileUtils::getWritablePath() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    if (!isDir(writablePath_) && !createDirectories(writablePath_) && !writableReported_) {
        logError("file", "cannot create the writable directory \"%s\"", writablePath_.c_str());
        writableReported_ = true;  // once a run: every save and journal write asks again
    }
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    std::lock_guard<std::mutex> lock(mutex_);
    writablePath_ = withSlash(dir);
    // A new folder gets its own failure message, even if the previous one was already reported.
    writableReported_ = false;
}

void FileUtils::setWritablePathReported() {
    std::lock_guard<std::mutex> lock(mutex_);
    writableReported_ = true;
}

bool FileUtils::isWritablePathUsable() {
    // Called for its side effect too: it creates the folder when absent, before the test below.
    std::string dir = getWritablePath();
    return isDir(dir);
}

bool FileUtils::loadPlist(const std::string& name, Value& out) {
    std::string full = fullPathForFilename(name);
    std::vector<uint8_t> bytes;
    // Stands for the case where the name does not resolve and readFile is never called; otherwise
    // readFile puts its own reason here.
    std::string why = "file not found";
    if (full.empty() || !readFile(full, bytes, &why)) {
        logError("plist", "cannot load \"%s\": %s", name.c_str(), why.c_str());
        return false;
    }
    std::string error;
    if (!PlistReader::parse(reinterpret_cast<const char*>(bytes.data()), bytes.size(), out, error)) {
        logError("plist", "cannot load \"%s\": %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// A file that parses but has the wrong kind of root is treated like a broken one: one log line and
// an empty map.
ValueMap FileUtils::getValueMapFromFile(const std::string& plist) {
    Value v;
    if (!loadPlist(plist, v)) return {};
    if (v.getType() != Value::Type::MAP) {
        logError("plist", "cannot load \"%s\": the root is not a <dict>", plist.c_str());
        return {};
    }
    return std::move(v.asValueMap());
}

ValueVector FileUtils::getValueVectorFromFile(const std::string& plist) {
    Value v;
    if (!loadPlist(plist, v)) return {};
    if (v.getType() != Value::Type::VECTOR) {
        logError("plist", "cannot load \"%s\": the root is not an <array>", plist.c_str());
        return {};
    }
    return std::move(v.asValueVector());
}

// Parses exactly `len` bytes already in memory, touching neither the lock nor the path cache.
ValueMap FileUtils::getValueMapFromData(const char* data, size_t len) {
    Value v;
    std::string error;
    if (!PlistReader::parse(data, len, v, error)) {
        logError("plist", "cannot parse property list data: %s", error.c_str());
        return {};
    }
    if (v.getType() != Value::Type::MAP) {
        logError("plist", "cannot parse property list data: the root is not a <dict>");
        return {};
    }
    return std::move(v.asValueMap());
}

}  // namespace engine
