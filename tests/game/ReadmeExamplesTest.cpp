// The README's examples, run as written: every "./play ..." line followed by a line
// "# prints: TEXT" (the first line on stdout; a TEXT ending in "..." is its beginning) or
// "# logs: TEXT" (a line of the log) must keep its promise, so the text and the program cannot
// drift apart.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::runIronleap;
using testsupport::TempDir;

namespace {
struct Example {
    std::string command, kind, promise;
};

std::string trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(' ');
    return a == std::string::npos ? "" : s.substr(a);
}

std::vector<Example> examples(const std::string& readme) {
    std::vector<Example> out;
    std::istringstream in(readme);
    std::string line, previous;
    for (; std::getline(in, line); previous = line) {
        const std::string body = trimmed(line), command = trimmed(previous);
        if (command.rfind("./play ", 0) != 0) continue;
        for (const char* kind : {"# prints: ", "# logs: "})
            if (body.rfind(kind, 0) == 0) out.push_back({command, kind, body.substr(std::string(kind).size())});
    }
    return out;
}

// The words of a shell line as the README writes them: plain words, "double quotes" and
// <(echo "text") (which becomes a file holding the text); /tmp/... paths go into `dir`.
std::vector<std::string> words(const std::string& line, const TempDir& dir, std::string& error) {
    std::vector<std::string> out;
    size_t i = 0, files = 0;
    while (i < line.size()) {
        if (line[i] == ' ') {
            ++i;
            continue;
        }
        std::string word;
        if (line.compare(i, 8, "<(echo \"") == 0) {
            const size_t end = line.find("\")", i + 8);
            if (end == std::string::npos) {
                error = "an unclosed <(echo \"...\")";
                return {};
            }
            word = dir / ("echo" + std::to_string(++files) + ".txt");
            testsupport::writeFile(word, line.substr(i + 8, end - i - 8) + "\n");
            i = end + 2;
        } else {
            while (i < line.size() && line[i] != ' ') {
                if (line[i] == '"') {
                    const size_t end = line.find('"', i + 1);
                    word += line.substr(i + 1, end - i - 1);
                    i = end == std::string::npos ? line.size() : end + 1;
                } else {
                    word += line[i++];
                }
            }
            if (word.rfind("/tmp/", 0) == 0) word = dir / word.substr(5);
        }
        out.push_back(word);
    }
    return out;
}
}  // namespace

TEST(Readme, EveryExampleWithAPromiseKeepsIt) {
    const std::string readme =
        testsupport::readFile((std::filesystem::path(IRONLEAP_CONTENT_DIR).parent_path() / "README.md").string());
    ASSERT_FALSE(readme.empty());
    const std::vector<Example> found = examples(readme);
    EXPECT_GE(found.size(), 3u) << "the README's examples lost their promises";
    for (const Example& e : found) {
        SCOPED_TRACE(e.command);
        TempDir t;
        std::string error;
        std::vector<std::string> args = words(e.command, t, error);
        ASSERT_TRUE(error.empty()) << error;
        args.erase(args.begin());  // ./play
        auto r = runIronleap(args);
        EXPECT_EQ(r.status, 0) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        if (e.kind == "# logs: ") {
            EXPECT_NE(("\n" + r.err).find("\n" + e.promise + "\n"), std::string::npos) << r.err.substr(0, 2000);
            continue;
        }
        const std::string first = r.out.substr(0, r.out.find('\n'));
        const bool prefix = e.promise.size() > 3 && e.promise.compare(e.promise.size() - 3, 3, "...") == 0;
        if (prefix) EXPECT_EQ(first.rfind(e.promise.substr(0, e.promise.size() - 3), 0), 0u) << r.out;
        else EXPECT_EQ(first, e.promise) << r.out;
    }
}
