// The ironleap program of the browser build: the game alone (no linter, watch or demos), with the
// flags a page may pass on its address (?args=...) or Node.js on its command line. Exit status 2
// for a bad command line, 1 when the run failed; in a page the run goes on after main returns.
#include <cstdio>
#include <string>

#include "engine/platform/CommandLine.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RunOptions.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingLayer.h"
#include "game/app/SaveInspector.h"
#include "game/core/SceneTable.h"
#include "game/level/LevelSession.h"
#include "game/level/LevelTrace.h"
#include "game/ui/GuideLayer.h"

using engine::CommandLine;

int main(int argc, char** argv) {
    engine::RunOptions opt;
    opt.designWidth = static_cast<int>(AppDelegate::kDesignWidth);
    opt.designHeight = static_cast<int>(AppDelegate::kDesignHeight);
    CommandLine cli("ironleap", "Ironleap, a side-scrolling action platformer (browser build).");
    using Error = std::string;
    cli.add({"--headless", "",
             "fixed 1/60 s steps, image loads done the next frame (deterministic); a page still draws",
             [&](const std::string&, Error&) { return opt.headless = true; }});
    cli.add({"--no-render", "", "draw nothing (null renderer); implies fixed steps",
             [&](const std::string&, Error&) { return opt.noRender = true; }});
    cli.add({"--frames", "N", "stop after N frames of the whole run (the result line counts the level's own)",
             [&](const std::string& v, Error& e) {
        e = "expects a whole number of at least 1";
        LevelSession::options().framesGiven = true;
        return CommandLine::parseInteger(v, 1, INT64_MAX, opt.frames);
             }});
    cli.add({"--seed", "N", "seed the random sources (default 1)", [&](const std::string& v, Error& e) {
                 e = "expects a whole number of 0 or more";
                 return CommandLine::parseUnsigned(v, opt.seed);
             }});
    cli.add({"--save", "DIR", "keep the save store in DIR (default /save, the page's persistent storage)",
             [&](const std::string& v, Error& e) {
        e = "expects a directory";
        opt.saveDir = v;
        return !v.empty();
             }});
    cli.add({"--screenshot", "FILE",
             "write the last frame to FILE (.png or .jpg) in the program's file system when the run ends",
             [&](const std::string& v, Error& e) {
        e = "expects a file name ending in .png, .jpg or .jpeg";
        opt.screenshot = v;
        auto ends = [&](const std::string& x) {
            return v.size() > x.size() && v.compare(v.size() - x.size(), x.size(), x) == 0;
        };
        return (ends(".png") || ends(".jpg") || ends(".jpeg")) && CommandLine::canWriteFile(v, e);
             }});
    cli.add({"--window", "WxH", "canvas size in pixels (default: the page's size)",
             [&](const std::string& v, Error& e) {
        e = "expects a size like 1136x640";
        opt.windowGiven = true;
        return CommandLine::parseSize(v, 16384, opt.windowWidth, opt.windowHeight);
             }});
    bool printSave = false;
    cli.add({"--print-save", "", "print every entry of the save (see --save) as key<TAB>value, sorted, and exit",
             [&](const std::string&, Error&) { return printSave = true; }});

    LevelSession::Options& level = LevelSession::options();
    cli.add({"--level", "C-L", "go through the loading scene straight into chapter C, level L (e.g. 1-1)",
             [&](const std::string& v, Error& e) {
        int c = 0, l = 0;
        if (!LevelSession::parseLevel(v, c, l, e)) return false;
        LevelSession::requestLevel(c, l);
        return true;
             }});
    cli.add({"--scene", "NAME", "start at a named scene instead of the logo: " + SceneTable::names(),
             [&](const std::string& v, Error& e) { return SceneTable::request(v, e); }});
    cli.add(
        {"--script", "FILE",
         std::string("drive the game from FILE: lines '<frame> <command> [args]': ") + LevelScript::commandSummary(),
         [&](const std::string& v, Error& e) { return LevelSession::loadScript(v, e); }});
    cli.add({"--trace", "FILE", "write one tab-separated line per level frame to FILE",
             [&](const std::string& v, Error& e) {
        LevelSession::options().trace = true;
        return LevelTrace::open(v, e);
             }});
    cli.add({"--hero", "N", "own and choose hero N (0-3) in the save before starting",
             [&](const std::string& v, Error& e) {
        e = "expects a hero number from 0 to 3";
        int64_t n = 0;
        if (!CommandLine::parseInteger(v, 0, 3, n)) return false;
        level.hero = static_cast<int>(n);
        return true;
             }});
    cli.add({"--weapon", "N", "own and equip weapon N (0-7) in the save before starting",
             [&](const std::string& v, Error& e) {
        e = "expects a weapon number from 0 to 7";
        int64_t n = 0;
        if (!CommandLine::parseInteger(v, 0, 7, n)) return false;
        level.weapon = static_cast<int>(n);
        return true;
             }});

    std::string error;
    switch (cli.parse(argc, argv, error)) {
    case CommandLine::Result::HELP: std::fputs(cli.helpText().c_str(), stdout); return 0;
    case CommandLine::Result::BAD:
        std::fprintf(stderr, "ironleap: %s (see ironleap --help)\n", error.c_str());
        return 2;
    case CommandLine::Result::RUN: break;
    }
    if (!LevelSession::checkDesignerFlags(error)) {
        std::fprintf(stderr, "ironleap: %s (see ironleap --help)\n", error.c_str());
        return 2;
    }
    if (opt.noRender && !opt.screenshot.empty()) {
        std::fprintf(stderr, "ironleap: --screenshot needs a rendered frame; it cannot go with --no-render\n");
        return 2;
    }
    // A script made in a view is played in that view, as the desktop program plays it.
    if (const LevelScript& script = LevelSession::script(); script.hasView() && !opt.windowGiven) {
        opt.windowWidth = level.viewWidth = script.viewWidth();
        opt.windowHeight = level.viewHeight = script.viewHeight();
        opt.windowGiven = true;
    }
    if (printSave)
        return SaveInspector::print(opt.saveDir.empty() ? engine::EngineRuntime::defaultSaveDirectory() : opt.saveDir);

    level.headless = opt.fixedStep();
    if (level.chapter > 0 || !level.scriptPath.empty()) GuideLayer::setEnabled(false);
    // Static: in a page main returns to the browser while the game goes on.
    static AppDelegate app;
    int status = engine::PlatformLoop::run(app, opt);
    LevelSession::finishRun();
    return status;
}
