// FileUtils: where resources and saves live, and whole-file reads.
// Names are resolved against the search paths (each relative to the resource root unless absolute)
// and then against the root itself. The root is $IRONLEAP_RES_DIR when set, else <exe dir>/res when
// that exists, else the build's baked tree (IRONLEAP_DEFAULT_RES_DIR).
// Thread-safe: the texture loader thread reads files while the main thread resolves names.
#pragma once
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base/Value.h"

namespace engine {

class FileUtils {
public:
    static FileUtils* getInstance();
    static void destroyInstance();

    void setDefaultResourceRootPath(const std::string& dir);
    const std::string& getDefaultResourceRootPath() const { return root_; }  // with trailing '/'
    void setSearchPaths(const std::vector<std::string>& paths);
    void addSearchPath(const std::string& path, bool front = false);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }

    // Absolute path of an existing file (or directory), "" when not found. Absolute names are
    // returned as they are when they exist.
    std::string fullPathForFilename(const std::string& name);
    bool isFileExist(const std::string& name);
    bool isDirectoryExist(const std::string& name);
    // The directory part of a path, with trailing '/' ("" for a bare name).
    static std::string dirname(const std::string& path);

    // A file named inside another resource file (a sheet's texture, a map's tileset or tile image,
    // an atlas page, a font page): `name` taken relative to `dir`, the directory of the file that
    // names it. It must stay inside the resource root or a search path, or else - for a file given
    // by path from outside them, such as a designer's map on the command line - inside the
    // project root when one is set, or `dir`'s own tree when not: the absolute, normalised path.
    // Otherwise "" and `why` ("lies outside the resource tree ..." naming the root that applied).
    // Names only; whether the file exists is the caller's business.
    std::string resolveReference(const std::string& dir, const std::string& name, std::string& why);

    // The project root: the folder a designer's files (given by path, outside the resource tree)
    // and everything they name may draw on, as a Tiled project's maps use the tilesets beside
    // them. useProjectRootFor(file) picks it for one file: the folder given by --root when set
    // (setRootFlag), else the folder of the nearest .tiled-project at or above the file's own,
    // else none (each file then reaches only into its own folder's tree).
    void setRootFlag(const std::string& dir);
    void useProjectRootFor(const std::string& file);
    void clearProjectRoot();
    std::string getProjectRoot();
    // The folder of the nearest *.tiled-project at or above `file`'s folder, "" when there is none.
    static std::string findTiledProject(const std::string& file);

    std::string getStringFromFile(const std::string& name);         // "" when missing
    std::vector<uint8_t> getDataFromFile(const std::string& name);  // empty when missing
    // Reads an absolute or resolved path; false when it cannot be read (an empty file is true).
    // Only regular files are read: a directory, FIFO or device is refused before it is opened (a
    // FIFO would block, a device never end), and `why` (when given) says which it was.
    static bool readFile(const std::string& fullPath, std::vector<uint8_t>& out, std::string* why = nullptr);
    // "" for a regular file, else what it is instead ("a directory", "a FIFO", "a device",
    // "missing", ...).
    static std::string notARegularFile(const std::string& path);

    // Where saves go: $XDG_DATA_HOME/ironleap/ or ~/.local/share/ironleap/ unless set; created
    // when missing. Always with a trailing '/'.
    std::string getWritablePath();
    void setWritablePath(const std::string& dir);
    // The writable directory's failure was already told (by whoever chose it): no second line.
    void setWritablePathReported();
    // The writable directory exists (or could be made) and is a directory.
    bool isWritablePathUsable();
    // mkdir -p; true when the directory exists afterwards.
    static bool createDirectories(const std::string& dir);

    // Property lists (XML). A missing or malformed file logs one line and gives an empty result.
    ValueMap getValueMapFromFile(const std::string& plist);
    ValueVector getValueVectorFromFile(const std::string& plist);
    ValueMap getValueMapFromData(const char* data, size_t len);

private:
    FileUtils();
    bool loadPlist(const std::string& name, Value& out);

    std::mutex mutex_;
    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string rootFlag_, projectRoot_, projectRootWhat_;  // absolute, normalised; "" when unset
    std::string writablePath_;
    bool writableReported_ = false;  // its failure to exist was told once already
    std::unordered_map<std::string, std::string> fullPathCache_;
};

}  // namespace engine
