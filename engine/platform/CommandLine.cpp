/*
 * Turns a program's arguments into calls on its registered flags, and supplies checks for the
 * values those flags take. Flags are added first; parsing then walks the arguments left to right
 * and hands each value to the matching flag's apply, which may refuse it with a reason. The help
 * text is built from the same flag list. The number, size and path helpers report failure through
 * their return value, and the path checks only query the file system, creating nothing.
 */
#include "engine/platform/CommandLine.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <sys/stat.h>
#include <unistd.h>

namespace engine {

CommandLine::CommandLine(std::string program, std::string summary)
    : program_(std::move(program)), summary_(std::move(summary)) {}

// Order matters twice: the help lists flags as added, and of two with the same name parse uses the
// later one.
void CommandLine::add(Flag flag) { flags_.push_back(std::move(flag)); }

// Flags take effect one by one as they are read, so on HELP or BAD those before the stopping
// argument have already been applied. `error` is set only for BAD.
CommandLine::Result CommandLine::parse(int argc, const char* const* argv, std::string& error) const {
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return Result::HELP;
        std::string name = arg, value;
        bool inlineValue = false;
        // Splits at the first '=', so the value may hold more of them: "--a=b=c" gives name "--a"
        // and value "b=c". A single-dash argument is never split.
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            inlineValue = true;
        }
        const Flag* flag = nullptr;
        for (const Flag& f : flags_)
            if (f.name == name) flag = &f;
        if (!flag) {
            error = arg.rfind("-", 0) == 0 ? "unknown flag \"" + name + "\"" : "unexpected argument \"" + arg + "\"";
            return Result::BAD;
        }
        if (flag->valueName.empty()) {
            if (inlineValue) {
                error = flag->name + " takes no value";
                return Result::BAD;
            }
        } else if (!inlineValue) {
            if (i + 1 >= argc) {
                error = flag->name + " needs a value (" + flag->name + " " + flag->valueName + ")";
                return Result::BAD;
            }
            // The next argument is taken whatever it looks like, so a value may start with '-',
            // and "--help" here is a value too.
            value = argv[++i];
        }
        std::string why;
        if (!flag->apply(value, why)) {
            error = flag->name + ": bad value \"" + value + "\"" + (why.empty() ? "" : ": " + why);
            return Result::BAD;
        }
    }
    return Result::RUN;
}

std::string CommandLine::helpText() const {
    std::string out = "usage: " + program_ + " [flags]\n" + summary_ + "\n\nflags:\n";
    std::vector<std::string> heads;
    size_t width = 0;
    for (const Flag& f : flags_) {
        heads.push_back(f.name + (f.valueName.empty() ? "" : " " + f.valueName));
        width = std::max(width, heads.back().size());
    }
    heads.push_back("--help");
    // `heads` has one entry more than `flags_`, the closing "--help", hence the <=.
    for (size_t i = 0; i <= flags_.size(); ++i) {
        const std::string& help = i < flags_.size() ? flags_[i].help : "show this text";
        out += "  " + heads[i] + std::string(width + 2 - heads[i].size(), ' ') + help + "\n";
    }
    return out;
}

bool CommandLine::parseInteger(const std::string& text, int64_t min, int64_t max, int64_t& out) {
    if (text.empty()) return false;
    // strtoll sets errno on overflow but never clears it, so an old error would otherwise refuse a
    // good number.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < min || v > max) return false;
    out = v;
    return true;
}

bool CommandLine::parseUnsigned(const std::string& text, uint64_t& out) {
    // strtoull accepts a minus and wraps, turning "-1" into 18446744073709551615, so a leading
    // sign is refused first.
    if (text.empty() || text[0] == '-' || text[0] == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long v = std::strtoull(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    out = v;
    return true;
}

// "1280x720" gives 1280 and 720; a second 'x' stays in the height and fails there. `w` and `h` are
// written only once both parts pass.
bool CommandLine::parseSize(const std::string& text, int max, int& w, int& h) {
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int64_t a = 0, b = 0;
    if (!parseInteger(text.substr(0, x), 1, max, a) || !parseInteger(text.substr(x + 1), 1, max, b)) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

bool CommandLine::canWriteFile(const std::string& path, std::string& why) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) why = "is a directory";
        else if (!S_ISREG(st.st_mode)) why = "is not a regular file";
        else if (::access(path.c_str(), W_OK) != 0) why = std::strerror(errno);
        else return true;
        return false;
    }
    size_t slash = path.rfind('/');
    // "out/a.png" gives "out", "a.png" gives "." and "/a.png" gives "/".
    std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    if (::stat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        why = "no directory \"" + dir + "\"";
        return false;
    }
    // Creating an entry in a directory takes search permission as well as write.
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        why = "cannot write in \"" + dir + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

bool CommandLine::isPictureName(const std::string& path) {
    for (const std::string e : {".png", ".jpg", ".jpeg"})
        if (path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0) return true;
    return false;
}

bool CommandLine::canUseDirectory(const std::string& path, std::string& why) {
    struct stat st;
    if (::stat(path.c_str(), &st) == 0) {
        if (!S_ISDIR(st.st_mode)) why = "is not a directory";
        else if (::access(path.c_str(), W_OK | X_OK) != 0)
            why = std::string("cannot be written: ") + std::strerror(errno);
        else return true;
        return false;
    }
    // Made when the run starts: the nearest directory above that exists must take it.
    std::string dir = path;
    while (!dir.empty() && dir.back() == '/') dir.pop_back();
    // With only "a" present, "a/b/c" tries "a/b", then stops at "a". Trailing slashes had to go
    // first, or "a/b/" would yield "a/b" itself as its parent.
    for (;;) {
        const size_t slash = dir.rfind('/');
        dir = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
        if (::stat(dir.c_str(), &st) == 0) break;
        if (dir == "." || dir == "/") break;
    }
    if (!S_ISDIR(st.st_mode)) {
        why = "cannot be made: \"" + dir + "\" is not a directory";
        return false;
    }
    if (::access(dir.c_str(), W_OK | X_OK) != 0) {
        why = "cannot be made in \"" + dir + "\": " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace engine
