// The program's command line as a caller meets it: for each case the exit status, what stdout
// holds (only what a caller reads) and what stderr holds (one line for a refusal).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::runIronleap;
using testsupport::TempDir;
using testsupport::writeFile;

namespace {
// Any text at all (the log of a run).
const char* const kAny = "~";

// A pattern is a regular expression the whole text must match, or, after a '~', a piece of text
// it must hold (a run's log is too long for a pattern to walk).
bool fits(const std::string& text, const std::string& pattern) {
    if (!pattern.empty() && pattern[0] == '~') return text.find(pattern.substr(1)) != std::string::npos;
    return std::regex_match(text, std::regex(pattern));
}
}  // namespace

TEST(CommandLine, EveryCaseGivesItsStatusItsOutputAndItsOneLine) {
    TempDir t;
    const std::string res = std::filesystem::path(IRONLEAP_BINARY).parent_path().string() + "/res";
    writeFile(t / "a-file", "not a directory\n");
    writeFile(t / "broken.tmx", "<map version=\"1.8\"");
    writeFile(t / "empty.tmx", "");
    // A map that loads but breaks the level's rules (its tile picture beside it).
    std::filesystem::create_directories(t / "rules");
    std::filesystem::copy_file(res + "/maps/sence.png", t / "rules/sence.png");
    writeFile(t / "rules/lint_problems.tmx",
              testsupport::readFile(std::string(IRONLEAP_TEST_DATA) + "/lint/lint_problems.tmx"));
    writeFile(t / "early.script", "0 press left\n");
    writeFile(t / "menu.script", "@scene GameMainMenu\n5 list-taps\n");
    writeFile(t / "level-only.script", "5 tap start\n");
    writeFile(t / "swipe.script",
              "@scene GameLevelMenu\n5 list-taps\n10 touch down 900 300\n12 touch move 700 300\n"
              "14 touch move 400 300\n16 touch up 300 300\n90 list-taps\n");
    writeFile(t / "covered.script", "@scene SettingsLayer\n10 tap start\n");
    writeFile(t / "pause.script", "@scene GameLayer\n30 tap pause\n@scene PauseDialog\n10 list-taps\n");
    const std::vector<std::string> headless = {"--headless", "--no-render"};
    auto run = [&](const std::string& save, std::vector<std::string> more) {
        std::vector<std::string> args = headless;
        args.push_back("--save");
        args.push_back(t / save);
        args.insert(args.end(), more.begin(), more.end());
        return args;
    };

    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;  // whole-text patterns
    } cases[] = {
        // A headless level run prints its result line on stdout and nothing else there (the
        // README's example); the log is on stderr.
        {run("s1", {"--level", "1-1", "--frames", "200"}), 0, "result none frames=163\n", kAny},
        {{"--print-save", "--save", t / "s1"}, 0, "~\nc1_level1\t1\n", ""},
        {{"--help"},
         0,
         "~press left|right|jump|attack|pause, release left|right|jump|attack, touch down|move|up|cancel X Y [ID], key "
         "down|up NAME, tap NAME, list-taps; '@scene NAME' waits for a screen",
         ""},
        // A map that cannot be read: one line with the reason, and a failed run.
        {run("s2", {"--map", t / "broken.tmx"}), 1, "", "ironleap: --map .*broken.tmx: line 1: .*\n"},
        {run("s2", {"--map", t / "empty.tmx"}), 1, "", "ironleap: --map .*empty.tmx: the file is empty\n"},
        // The linter's status word comes last, after the rules' lines.
        {{"--lint", t / "rules/lint_problems.tmx"},
         1,
         "((error|warning) .*lint_problems.tmx: .*\n)+error .*lint_problems.tmx .*; 13 errors against the level's "
         "rules\n",
         ""},
        // Flags refused before anything runs: status 2 and one line naming the trouble.
        {run("a-file", {"--frames", "1"}), 2, "", "ironleap: --save: \".*a-file\" is not a directory .*\n"},
        {run("a-file/save", {"--frames", "1"}), 2, "",
         "ironleap: --save: .*cannot be made: .*a-file\" is not a directory .*\n"},
        {{"--trace", t / "t.tsv"}, 2, "", "ironleap: --trace goes with --level or --map .*\n"},
        {{"--map", t / "rules/lint_problems.tmx", "--level", "1-1"},
         2,
         "",
         "ironleap: --map and --level cannot go together .*\n"},
        {{"--contact-sheet", t / "a-file"}, 2, "", "ironleap: --contact-sheet: .*is not a directory .*\n"},
        {{"--demo", "skeleton", t / "missing.json"},
         2,
         "",
         "ironleap: --demo skeleton: no file \".*missing.json\" .*\n"},
        // A whole-session recording needs no level.
        {run("s3", {"--record", t / "session.rec", "--frames", "5"}), 0, "", kAny},
        // A script that ends before its level does ends the run a while later.
        {run("s4", {"--level", "1-1", "--script", t / "early.script"}), 0, "result none frames=\\d+\n",
         "~script: the run ends 1800 frames after the script's last line\n"},
        // A script drives a menu; --list-taps and the script's list-taps name what a tap reaches.
        {run("s5", {"--scene", "GameMainMenu", "--script", t / "menu.script"}), 0,
         "taps GameMainMenu: .*\\bstart\\b.*\n", kAny},
        {run("s6", {"--scene", "GameWorldMenu", "--frames", "30", "--list-taps"}), 0,
         "taps GameWorldMenu: .*\\bchapter1\\b.*\n", kAny},
        // A swipe turns the level panel's page: the second page's buttons are the ones to tap.
        {run("s9", {"--scene", "GameLevelMenu:1", "--script", t / "swipe.script"}), 0,
         "taps GameWorldMenu: close 10 9 8 7 6 5 4 3 2 1\ntaps GameWorldMenu: close 17 16 15 14 13 12 11\n", kAny},
        {run("s7", {"--level", "1-1", "--script", t / "pause.script"}), 0,
         "taps GameLayer: .*\\bcontinue\\b.*\nresult none frames=\\d+\n", kAny},
        // A tap on a button a dialog covers says so.
        {run("s10", {"--scene", "Settings", "--script", t / "covered.script", "--frames", "30"}), 0, "",
         "~script: \"start\" is covered by a dialog or off the screen"},
        // A level script on a menu says how to drive the menu instead.
        {run("s8", {"--scene", "GameMainMenu", "--script", t / "level-only.script", "--frames", "3"}), 0, "",
         "~begin it with \"@scene GameMainMenu\""},
    };
    for (const Case& c : cases) {
        std::string shown;
        for (const std::string& a : c.args) shown += a + " ";
        SCOPED_TRACE(shown);
        auto r = runIronleap(c.args);
        EXPECT_EQ(r.status, c.status) << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
        EXPECT_TRUE(fits(r.out, c.out)) << "stdout:\n" << r.out;
        EXPECT_TRUE(fits(r.err, c.err)) << "stderr:\n" << r.err.substr(r.err.size() > 2000 ? r.err.size() - 2000 : 0);
    }
}
