/*
 * Runs the ironleap program as a separate process and judges it from outside, by exit status,
 * standard output, standard error and the files it leaves. Every test passes a list of arguments
 * to runIronleap and checks the result it returns. A good run must exit with 0, and a refused
 * command line with 2. Runs that save do so under a TempDir, so they share no store with one
 * another.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "engine/resource/Image.h"
#include "support/RunBinary.h"
#include "support/TestFiles.h"

using testsupport::runIronleap;

namespace fs = std::filesystem;

using testsupport::TempDir;

TEST(Runner, HeadlessRunLogsTheSceneAndWritesANonBlankScreenshot) {
    struct Case {
        std::vector<std::string> extra;
        // Text that standard error must contain. The plain run accepts any scene name after the
        // prefix, while the demo run must name its own layer.
        const char* scene;
    } cases[] = {
        {{}, "scene "},  // the game itself
        {{"--demo", "engine"}, "scene DemoLayer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        TempDir tmp;
        std::string shot = tmp / "a.png";
        std::vector<std::string> args = {"--headless", "--frames",   "120",          "--seed", "7",
                                         "--save",     tmp / "save", "--screenshot", shot};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        auto r = runIronleap(args);
        // An ASSERT ends the whole test, so if the first case fails here the demo case does not
        // run.
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.scene), std::string::npos) << r.err;
        EXPECT_TRUE(fs::is_directory(tmp / "save"));

        std::ifstream in(shot, std::ios::binary);
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::Image img;
        ASSERT_TRUE(img.initWithImageData(bytes.data(), bytes.size(), shot)) << img.getError();
        EXPECT_EQ(img.getWidth(), 568);
        EXPECT_EQ(img.getHeight(), 320);
        // Not one flat colour: a real frame has a handful of distinct colours at least.
        std::set<uint32_t> colours;
        const uint8_t* p = img.getData();
        // Four bytes per pixel, with the fourth left out of the colour. 568 * 320 is 181760
        // pixels, so a step of 97 takes 1874 samples. 97 shares no factor with the width of 568,
        // so the samples move across the columns instead of staying in a few.
        for (int i = 0; i < img.getWidth() * img.getHeight(); i += 97)
            colours.insert(uint32_t(p[i * 4]) << 16 | uint32_t(p[i * 4 + 1]) << 8 | p[i * 4 + 2]);
        EXPECT_GE(colours.size(), 3u);
    }
}

TEST(Runner, NoRenderRunsAndHelpListsTheFlags) {
    TempDir tmp;
    auto r = runIronleap({"--no-render", "--frames", "3", "--save", tmp / "save"});
    EXPECT_EQ(r.status, 0) << r.err;
    // The help text is expected on standard output, whereas refusals go to standard error.
    auto help = runIronleap({"--help"});
    EXPECT_EQ(help.status, 0);
    for (const char* flag : {"--headless", "--no-render", "--frames", "--seed", "--save", "--screenshot", "--window",
                             "--fullscreen", "--demo", "--help"})
        EXPECT_NE(help.out.find(flag), std::string::npos) << flag;
}

TEST(Runner, BadCommandLinesExitWithStatusTwoAndOneLine) {
    // 4294967297 is 2^32 + 1, which would turn into a valid-looking 1 if cut to 32 bits, so the
    // --level cases need the range checked before narrowing.
    struct Case {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"--bogus"}, "--bogus"},
        {{"stray"}, "stray"},
        {{"--frames"}, "--frames"},
        {{"--frames", "0"}, "--frames"},
        {{"--frames", "12x"}, "--frames"},
        {{"--seed", "-1"}, "--seed"},
        {{"--window", "640"}, "--window"},
        {{"--window", "0x480"}, "--window"},
        {{"--screenshot", "shot.gif"}, "--screenshot"},
        {{"--headless=yes"}, "--headless"},
        {{"--no-render", "--screenshot", "a.png"}, "--no-render"},
        {{"--demo", "nonesuch"}, "--demo"},
        // Paths the run could not write are refused before it plays, not lost after it.
        {{"--record", "/nonexistent-dir/r.txt"}, "--record"},
        {{"--screenshot", "/nonexistent-dir/a.png"}, "--screenshot"},
        {{"--record", "/tmp"}, "--record"},
        {{"--script", "/tmp"}, "--script"},
        {{"--level", "1-4294967297"}, "--level"},
        {{"--level", "4294967297-1"}, "--level"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.front());
        auto r = runIronleap(c.args);
        EXPECT_EQ(r.status, 2);
        // Exactly one newline: a silent exit fails as surely as a message followed by usage text.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_TRUE(r.out.empty());
    }
}
