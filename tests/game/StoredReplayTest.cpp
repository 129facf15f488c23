// Every replay in content/replays, played by the program with --no-render, still wins its level
// with all three gold chests and the stars it was stored with, on the screen shape it was made
// for: C-L.txt on 16:9, C-L@19.5x9.txt on a 19.5:9 phone, C-L@4x3.txt on a 4:3 tablet, each
// naming its view in its header, which the program plays it in. The replays are the level bot's
// proofs that each level can be won on each shape; a change to the hero, a kind or a level sketch
// that makes a level impossible (or only different) shows up here, with the command that finds a
// new proof. Where a boss gate bars the exit, the replay must kill the boss before the level is won.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "devtools/bot/ReplayCheck.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> storedReplays() {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(IRONLEAP_REPLAY_DIR, ec))
        if (e.path().extension() == ".txt") names.push_back(e.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// "# expect: result won=1 stars=3 ..." from the replay's header; false when there is none.
bool expected(const std::string& path, bot::ReplayOutcome& out) {
    for (const std::string& line : testsupport::readLines(path))
        if (line.rfind("# expect: ", 0) == 0) return bot::parseResultLine(line.substr(10), out);
    return false;
}

bool namesItsView(const std::string& path) {
    for (const std::string& line : testsupport::readLines(path))
        if (line.rfind("# view: ", 0) == 0) return true;
    return false;
}

// A trace line's tab-separated cells.
std::vector<std::string> cells(const std::string& line) {
    std::vector<std::string> out;
    for (size_t at = 0; at <= line.size();) {
        const size_t tab = std::min(line.find('\t', at), line.size());
        out.push_back(line.substr(at, tab - at));
        at = tab + 1;
    }
    return out;
}

// From the play's trace: the frame the hero's hit points ran out, or the chests missed.
std::string whatWentWrong(const std::string& trace, const bot::ReplayOutcome& got) {
    const std::vector<std::string> lines = testsupport::readLines(trace);
    if (lines.empty()) return "";
    const std::vector<std::string> header = cells(lines[0]);
    const auto column = [&](const char* name) {
        return static_cast<size_t>(std::find(header.begin(), header.end(), name) - header.begin());
    };
    const size_t frameAt = column("frame"), hpAt = column("hero_hp");
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = cells(lines[i]);
        if (hpAt < row.size() && frameAt < row.size() && std::atoi(row[hpAt].c_str()) <= 0)
            return " (the hero died at level frame " + row[frameAt] + ")";
    }
    if (got.won && got.chests < 3) return " (won with " + std::to_string(got.chests) + " of the 3 chests)";
    return got.won ? "" : " (the level did not end)";
}

// From the play's trace, in a level with a boss: the level frame its last boss died, or -1 while
// one still lived at the end; -2 for a level without a boss (or a trace without the column).
long bossDeadAt(const std::string& trace) {
    const std::vector<std::string> lines = testsupport::readLines(trace);
    if (lines.size() < 2) return -2;
    const std::vector<std::string> header = cells(lines[0]);
    const size_t bossesAt = static_cast<size_t>(std::find(header.begin(), header.end(), "bosses") - header.begin());
    if (bossesAt >= header.size() || std::atoi(cells(lines[1])[bossesAt].c_str()) <= 0) return -2;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::vector<std::string> row = cells(lines[i]);
        if (bossesAt < row.size() && std::atoi(row[bossesAt].c_str()) == 0) return std::atol(row[0].c_str());
    }
    return -1;
}

// Whether the level's sketch bars its exit with a boss gate ("+ gate").
bool hasBossGate(const std::string& level) {
    const size_t dash = level.find('-');
    const std::string sketch = std::string(IRONLEAP_CONTENT_DIR) + "/levels/c" + level.substr(0, dash) + "_level_" +
                               level.substr(dash + 1) + ".lvl";
    for (const std::string& line : testsupport::readLines(sketch)) {
        const size_t at = line.find_first_not_of(" \t");
        if (at != std::string::npos && line.compare(at, 6, "+ gate") == 0) return true;
    }
    return false;
}

class StoredReplay : public testing::TestWithParam<std::string> {};

TEST_P(StoredReplay, WinsItsLevelWithAllThreeChestsOnItsShape) {
    const std::string name = GetParam();  // C-L, or C-L@shape
    const size_t at = name.find('@');
    const std::string level = name.substr(0, at);
    const std::string path = std::string(IRONLEAP_REPLAY_DIR) + "/" + name + ".txt";
    const std::string again =
        "scripts/solve " + level + (at == std::string::npos ? "" : " --shape " + name.substr(at + 1));
    bot::ReplayOutcome want;
    ASSERT_TRUE(expected(path, want)) << path << ": no \"# expect: result ...\" line; make it again with " << again;
    // Without its view the program would play it in whatever the window gives.
    ASSERT_TRUE(namesItsView(path)) << path << ": no \"# view: WxH\" line; make it again with " << again;
    testsupport::TempDir scratch;
    const std::string trace = scratch / "trace.tsv";
    auto run = testsupport::runIronleap(
        {"--no-render", "--save", scratch / "save", "--level", level, "--script", path, "--trace", trace,
         // A replay that no longer ends its level stops a good while after it should have.
         "--frames", std::to_string(want.frames + 1800)});
    ASSERT_EQ(run.status, 0) << level << ": the program refused the replay (" << run.err.substr(0, 300)
                             << "); make it again with " << again;
    bot::ReplayOutcome got;
    for (size_t at = 0; at < run.out.size();) {
        const size_t end = run.out.find('\n', at);
        const std::string line = run.out.substr(at, end == std::string::npos ? std::string::npos : end - at);
        if (line.rfind("result ", 0) == 0 && !bot::parseResultLine(line, got)) got.resultLine = line;
        at = end == std::string::npos ? run.out.size() : end + 1;
    }
    ASSERT_TRUE(got.won && got.chests >= 3 && got.stars == want.stars)
        << level << ": the replay no longer wins with three chests and " << want.stars
        << " stars: " << (got.resultLine.empty() ? "no result line" : got.resultLine) << whatWentWrong(trace, got)
        << "; make it again with " << again;
    // A level whose exit lies behind a boss gate is won past a dead boss: the trace shows the
    // bosses' count dropping to 0 before the level's last frame.
    if (hasBossGate(level)) {
        const long bossDead = bossDeadAt(trace);
        EXPECT_GE(bossDead, 0) << level
                               << ": won with the boss still alive (or no boss in the trace); make it again with "
                               << again;
        EXPECT_LT(bossDead, got.frames) << level << ": the boss died after the level was won";
    }
}

std::string caseName(const testing::TestParamInfo<std::string>& info) {
    std::string n = "level_";  // level_1_1, level_1_1_at_19_5x9
    for (char c : info.param)
        n += c == '@' ? std::string("_at_") : std::string(1, std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
    return n;
}

INSTANTIATE_TEST_SUITE_P(Levels, StoredReplay, testing::ValuesIn(storedReplays()), caseName);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(StoredReplay);

}  // namespace
