// CommandLine: a table of flags. Each row names a flag, the value it takes (if any), a line of
// help, and what to do with it; parse() walks argv against the table. Accepts "--flag value" and
// "--flag=value". Adding a flag is adding a row.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class CommandLine {
public:
    // Returns false and fills `error` (e.g. "expects a whole number of at least 1") for a bad value.
    using Apply = std::function<bool(const std::string& value, std::string& error)>;
    struct Flag {
        std::string name;       // "--frames"
        std::string valueName;  // "N"; empty for a flag without a value
        std::string help;
        Apply apply;
    };
    enum class Result { RUN, HELP, BAD };

    CommandLine(std::string program, std::string summary);
    void add(Flag flag);
    // BAD: `error` holds one line for stderr. HELP: --help (or -h) was given.
    Result parse(int argc, const char* const* argv, std::string& error) const;
    std::string helpText() const;

    // Value checks for the usual kinds.
    static bool parseInteger(const std::string& text, int64_t min, int64_t max, int64_t& out);
    static bool parseUnsigned(const std::string& text, uint64_t& out);
    // "WxH" with both between 1 and `max`.
    static bool parseSize(const std::string& text, int max, int& w, int& h);
    // Whether a file can be written at `path` (an existing regular file we may write, or a new one
    // in a directory we may write); false + why. Nothing is created.
    static bool canWriteFile(const std::string& path, std::string& why);
    // Whether `path` is a directory the program can write in, or one it can make (the nearest
    // existing directory above it is writable); false + why ("is not a directory", ...).
    static bool canUseDirectory(const std::string& path, std::string& why);
    // Whether the name ends in .png, .jpg or .jpeg, the pictures a screenshot can be written as.
    static bool isPictureName(const std::string& path);

private:
    std::string program_, summary_;
    std::vector<Flag> flags_;
};

}  // namespace engine
