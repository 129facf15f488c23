/*
 * Turns the command line into the options of a run. addRunFlags and addPlayFlags register
 * callbacks that write into the run options and the shared LevelSession options; nothing is
 * written until parse goes through the arguments. checkCombinations, takeScriptView and prepareRun
 * work on those results, so they belong after parse, with takeScriptView relying on the script
 * that --script has loaded. parse and checkCombinations return an exit code, or -1 when the run
 * should go on.
 */
#include "game/app/GameFlags.h"

#include <cstdint>
#include <cstdio>

#include "game/app/LoadingLayer.h"
#include "game/core/SceneTable.h"
#include "game/level/LevelSession.h"
#include "game/level/LevelTrace.h"
#include "game/ui/GuideLayer.h"

using engine::CommandLine;

namespace GameFlags {

namespace {

using Error = std::string;

// Returns the exit code as well, so that a caller can report and leave in one statement.
int badLine(const std::string& line) {
    std::fprintf(stderr, "ironleap: %s (see ironleap --help)\n", line.c_str());
    return 2;
}

}  // namespace

// The callbacks hold opt and printSave by reference, so both must outlive the parsing of cli.
// Where a flag takes a value, its message is filled in before the value is checked, so that a
// false return already carries it. A plain switch returns its own assignment, which is true and so
// doubles as success.
void addRunFlags(CommandLine& cli, engine::RunOptions& opt, bool& printSave, const Texts& texts) {
    cli.add({"--headless", "", texts.headless, [&opt](const std::string&, Error&) { return opt.headless = true; }});
    cli.add({"--no-render", "", "draw nothing (null renderer); implies fixed steps",
             [&opt](const std::string&, Error&) { return opt.noRender = true; }});
    cli.add({"--frames", "N", "stop after N frames of the whole run (the result line counts the level's own)",
             [&opt](const std::string& v, Error& e) {
        e = "expects a whole number of at least 1";
        LevelSession::options().framesGiven = true;
        return CommandLine::parseInteger(v, 1, INT64_MAX, opt.frames);
             }});
    cli.add({"--seed", "N", "seed the random sources (default 1)", [&opt](const std::string& v, Error& e) {
                 e = "expects a whole number of 0 or more";
                 return CommandLine::parseUnsigned(v, opt.seed);
             }});
    cli.add({"--save", "DIR", "keep the save store in DIR (default " + texts.saveDir + ")",
             [&opt](const std::string& v, Error& e) {
        e = "expects a directory";
        opt.saveDir = v;
        return !v.empty();
             }});
    // The ending is tested first, so a name such as "shot.gif" fails with the message set here and
    // the write test is not run for it. canWriteFile gets the same string for its own reason.
    cli.add({"--screenshot", "FILE", "write the last frame to FILE (.png or .jpg)" + texts.screenshot,
             [&opt](const std::string& v, Error& e) {
        e = "expects a file name ending in .png, .jpg or .jpeg";
        opt.screenshot = v;
        // Checked now: a run that cannot keep its picture should not play to the end first.
        return CommandLine::isPictureName(v) && CommandLine::canWriteFile(v, e);
             }});
    // windowGiven records that the size was the user's choice; takeScriptView then leaves it alone
    // and at most warns.
    cli.add({"--window", "WxH", texts.window, [&opt](const std::string& v, Error& e) {
                 e = "expects a size like 1136x640";
                 opt.windowGiven = true;
                 return CommandLine::parseSize(v, 16384, opt.windowWidth, opt.windowHeight);
             }});
    cli.add({"--print-save", "", "print every entry of the save (see --save) as key<TAB>value, sorted, and exit",
             [&printSave](const std::string&, Error&) { return printSave = true; }});
}

void addPlayFlags(CommandLine& cli) {
    LevelSession::Options& level = LevelSession::options();
    cli.add({"--level", "C-L", "go through the loading scene straight into chapter C, level L (e.g. 1-1)",
             [](const std::string& v, Error& e) {
        int c = 0, l = 0;
        if (!LevelSession::parseLevel(v, c, l, e)) return false;
        LevelSession::requestLevel(c, l);
        return true;
             }});
    cli.add({"--scene", "NAME", "start at a named scene instead of the logo: " + SceneTable::names(),
             [](const std::string& v, Error& e) { return SceneTable::request(v, e); }});
    // The script is loaded while the flags are parsed, so a bad file ends the start at once, and
    // the later steps can already ask the script for its markers, commands and view.
    cli.add(
        {"--script", "FILE",
         std::string("drive the game from FILE: lines '<frame> <command> [args]': ") + LevelScript::commandSummary(),
         [](const std::string& v, Error& e) { return LevelSession::loadScript(v, e); }});
    cli.add({"--trace", "FILE", "write one tab-separated line per level frame to FILE (columns: see the README)",
             [](const std::string& v, Error& e) {
        LevelSession::options().trace = true;
        return LevelTrace::open(v, e);
             }});
    // The number goes into a 64-bit local first and is narrowed only after the range check, so "7"
    // or "x" is refused and leaves level.hero as it was. --weapon works the same way with its own
    // range.
    cli.add({"--hero", "N", "own and choose hero N (0-3) in the save before starting",
             [&level](const std::string& v, Error& e) {
        e = "expects a hero number from 0 to 3";
        int64_t n = 0;
        if (!CommandLine::parseInteger(v, 0, 3, n)) return false;
        level.hero = static_cast<int>(n);
        return true;
             }});
    cli.add({"--weapon", "N", "own and equip weapon N (0-7) in the save before starting",
             [&level](const std::string& v, Error& e) {
        e = "expects a weapon number from 0 to 7";
        int64_t n = 0;
        if (!CommandLine::parseInteger(v, 0, 7, n)) return false;
        level.weapon = static_cast<int>(n);
        return true;
             }});
}

// Help is an answer that was asked for, so it goes to stdout with code 0; a bad line goes to
// stderr with code 2.
int parse(const CommandLine& cli, int argc, const char* const* argv) {
    std::string error;
    switch (cli.parse(argc, argv, error)) {
    case CommandLine::Result::HELP: std::fputs(cli.helpText().c_str(), stdout); return 0;
    case CommandLine::Result::BAD: return badLine(error);
    case CommandLine::Result::RUN: break;
    }
    return -1;
}

int checkCombinations(const engine::RunOptions& opt, bool printSave) {
    std::string error;
    if (!LevelSession::checkDesignerFlags(error)) return badLine(error);
    if (opt.noRender && !opt.screenshot.empty()) {
        std::fprintf(stderr, "ironleap: --screenshot needs a rendered frame; it cannot go with --no-render\n");
        return 2;
    }
    // An empty saveDir means that --save was not given, so there is nothing to test. With
    // --print-save the test is left out.
    if (!printSave && !opt.saveDir.empty() && !CommandLine::canUseDirectory(opt.saveDir, error))
        return badLine("--save: \"" + opt.saveDir + "\" " + error);
    // A level script on a menu would wait for a level that may never come: say how to reach the menu.
    if (const std::string scene = SceneTable::requestedName();
        !scene.empty() && !LevelSession::options().scriptPath.empty() && !LevelSession::script().hasMarkers() &&
        !LevelSession::script().commands().empty())
        std::fprintf(stderr, "ironleap: the script's lines wait for a level; begin it with \"@scene %s\" to drive %s\n",
                     scene == "Settings" ? "SettingsLayer" : scene.c_str(), scene.c_str());
    // The notice about waiting script lines is only a hint and does not stop the run.
    return -1;
}

// Without --window, a script made for 1136 x 640 sets both the window and the level's view to that
// size. With --window the user's size stands, and the script's view serves only for the comparison
// that may print a warning.
void takeScriptView(engine::RunOptions& opt) {
    LevelSession::Options& level = LevelSession::options();
    const LevelScript& script = LevelSession::script();
    if (!script.hasView()) return;
    if (!opt.windowGiven) {
        opt.windowWidth = level.viewWidth = script.viewWidth();
        opt.windowHeight = level.viewHeight = script.viewHeight();
        opt.windowGiven = true;  // a size of the script's, not one to remember for the next start
        return;
    }
    // A view other than the script's may wake traps and enemies at other moments.
    const engine::Size view = LoadingLayer::levelView(
        engine::Size(static_cast<float>(opt.windowWidth), static_cast<float>(opt.windowHeight)));
    // What is compared is the view the level would get from this window, not the window's own
    // size: two different windows may lead to the same view and then need no warning. If levelView
    // gives 1334 x 750 for a script made for 1136 x 640, the warning names both. Fullscreen warns
    // in any case, whatever size is in opt.
    const int w = static_cast<int>(view.width), h = static_cast<int>(view.height);
    const std::string played =
        opt.fullscreen ? "a fullscreen window" : "a " + std::to_string(w) + "x" + std::to_string(h) + " view";
    if (opt.fullscreen || w != script.viewWidth() || h != script.viewHeight())
        std::fprintf(stderr, "ironleap: warning: %s was made for a %dx%d view; played in %s, its result may differ\n",
                     level.scriptPath.c_str(), script.viewWidth(), script.viewHeight(), played.c_str());
}

// Comes last, because fixedStep and the three conditions for the guide depend on flags that parse
// has stored. One of the three is enough to switch the guide off; a plain start leaves it as it
// is.
void prepareRun(engine::RunOptions& opt) {
    LevelSession::Options& level = LevelSession::options();
    level.headless = opt.fixedStep();
    // A play started straight into a level, driven by a script or recorded for one starts at once,
    // so that a recording replays as it was played.
    if (level.chapter > 0 || !level.scriptPath.empty() || !level.recordPath.empty()) GuideLayer::setEnabled(false);
    // A recording is replayed with fixed 1/60 s steps, so the window must play it with them too.
    if (!level.recordPath.empty()) opt.steadyStep = true;
}

}  // namespace GameFlags
