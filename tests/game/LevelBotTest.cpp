// The level bot end to end: its level processes restore each other's snapshots (three of them
// share one pool), and the script it finds wins when the program plays it from the level's first
// frame on a fresh save, as the stored replays are checked. The search starts from the stored
// replay's play up to its last 20 seconds, so it stays short in the sanitizers' build too.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "devtools/bot/ReplayCheck.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

namespace {

TEST(LevelBot, ProvesALevelFromSnapshotsAndItsScriptWinsInTheProgram) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "a search needs the optimised build's speed (the snapshots are tested on their own)";
#endif
    testsupport::TempDir out;
    bot::ReplayOutcome stored;
    std::string start;
    for (const std::string& line : testsupport::readLines(std::string(IRONLEAP_REPLAY_DIR) + "/1-1.txt")) {
        if (line.rfind("# expect: ", 0) == 0) {
            ASSERT_TRUE(bot::parseResultLine(line.substr(10), stored)) << line;
        }
        if (!line.empty() && line[0] != '#' && std::atol(line.c_str()) < stored.frames - 1200) start += line + "\n";
    }
    ASSERT_GT(stored.frames, 1200);
    testsupport::writeFile(out / "start.txt", start);
    const std::string solve = (std::filesystem::path(IRONLEAP_BINARY).parent_path() / "ironleap-solve").string();
    const std::string command = "'" + solve + "' 1-1 --fresh --parallel 3 --seconds 200 --from '" +
                                (out / "start.txt") + "' --out '" + out.path() + "' --game '" + IRONLEAP_BINARY +
                                "' 2>&1";
    std::string said;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, p)) said += buffer;
        EXPECT_EQ(::pclose(p), 0) << said;
    }
    ASSERT_NE(said.find("1-1: proved"), std::string::npos) << said;
    const std::string replay = out / "1-1.txt";
    bot::ReplayOutcome want;
    for (const std::string& line : testsupport::readLines(replay))
        if (line.rfind("# expect: ", 0) == 0) {
            ASSERT_TRUE(bot::parseResultLine(line.substr(10), want)) << line;
        }
    ASSERT_TRUE(want.won) << testsupport::readFile(replay);
    auto run = testsupport::runIronleap({"--no-render", "--save", out / "save", "--level", "1-1", "--script", replay});
    ASSERT_EQ(run.status, 0) << run.err.substr(0, 300);
    const size_t at = run.out.find("result ");
    ASSERT_NE(at, std::string::npos) << run.out;
    bot::ReplayOutcome got;
    EXPECT_TRUE(bot::parseResultLine(run.out.substr(at, run.out.find('\n', at) - at), got)) << run.out;
    EXPECT_TRUE(got.won && got.chests >= 3 && got.stars == want.stars) << run.out;
}

}  // namespace
