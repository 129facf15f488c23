// The ironleap program: reads the command line (one table row per flag) and runs the game in a
// window, or headless. Exit status 2 for a bad command line, 1 when the run failed. The desktop
// build (IRONLEAP_TOOLS) also offers the designer's tools: --lint, --watch, --demo and the contact
// sheets; the browser build links the game and the engine alone and offers none of them.
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/lint/ResourceLinter.h"
#include "engine/memory/LevelArena.h"
#include "engine/platform/EngineRuntime.h"
#include "game/app/AppDelegate.h"
#include "game/app/LoadingLayer.h"
#include "game/app/SaveInspector.h"
#include "game/core/SceneTable.h"
#if IRONLEAP_TOOLS
#include "devtools/demo/ContactSheet.h"
#include "devtools/demo/DemoApp.h"
#include "devtools/demo/FormatsDemo.h"
#endif
#include "engine/platform/CommandLine.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RunOptions.h"
#include "engine/resource/FileUtils.h"
#include "game/level/LevelSession.h"
#include "game/level/LevelTrace.h"
#include "game/ui/GuideLayer.h"
#if IRONLEAP_TOOLS
#include "devtools/lint/LevelLint.h"
#include "devtools/watch/MapWatcher.h"
#endif

using engine::CommandLine;

#if defined(__SANITIZE_ADDRESS__)
// In a real window SDL's X11 video opens the session bus for the screensaver, and the bus library
// keeps a buffer for the life of the process that the leak check (run before static destructors,
// see EngineRuntime::checkLeaksNow) would report; our own allocations are still checked.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus\n"; }
#endif

namespace {

bool hasPictureExtension(const std::string& path) {
    auto ends = [&](const char* ext) {
        std::string e = ext;
        return path.size() > e.size() && path.compare(path.size() - e.size(), e.size(), e) == 0;
    };
    return ends(".png") || ends(".jpg") || ends(".jpeg");
}

}  // namespace

int main(int argc, char** argv) {
    // The game's heap comes from the level arena from the first allocation on, so a running level
    // can be copied and brought back whole (the practice rewind).
    engine::LevelArena::setActive(true);
#if IRONLEAP_TOOLS
    // --lint takes every argument after it as a file, so it is read before the flag table. Level
    // maps get the game's own rules after the format check.
    if (argc >= 2 && std::string(argv[1]) == "--lint") {
        if (argc == 2) {
            std::fputs(
                "usage: ironleap --lint FILE... (.tmx .tmj .json .atlas .plist .pvr.ccz .fnt .csv .png .jpg) "
                "[--level-rules] [--root DIR]\n",
                stderr);
            return 2;
        }
        return LevelLint::lintFiles(std::vector<std::string>(argv + 2, argv + argc), std::cout);
    }
    // --demo skeleton FILE [ATLAS]: the files after the demo's name are taken out before the
    // flag table reads the rest.
    std::string demoFile, demoAtlas;
    std::vector<char*> args(argv, argv + argc);
    for (size_t i = 1; i + 2 < args.size(); ++i)
        if (std::string(args[i]) == "--demo" && std::string(args[i + 1]) == "skeleton" && args[i + 2][0] != '-') {
            demoFile = args[i + 2];
            size_t take = 1;
            if (i + 3 < args.size() && args[i + 3][0] != '-') demoAtlas = args[i + 3], take = 2;
            args.erase(args.begin() + static_cast<std::ptrdiff_t>(i + 2),
                       args.begin() + static_cast<std::ptrdiff_t>(i + 2 + take));
            break;
        }
    argc = static_cast<int>(args.size());
    argv = args.data();
#endif
    engine::RunOptions opt;
    // A first start in a window opens at a whole multiple of the design size that fits the display.
    opt.designWidth = static_cast<int>(AppDelegate::kDesignWidth);
    opt.designHeight = static_cast<int>(AppDelegate::kDesignHeight);
    CommandLine cli("ironleap", "Ironleap, a side-scrolling action platformer.");
    using Error = std::string;
    cli.add({"--headless", "", "no window and no sound device; fixed 1/60 s steps (deterministic)",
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
    cli.add({"--save", "DIR", "keep the save store in DIR (default $XDG_DATA_HOME/ironleap or ~/.local/share/ironleap)",
             [&](const std::string& v, Error& e) {
        e = "expects a directory";
        opt.saveDir = v;
        return !v.empty();
             }});
    cli.add({"--screenshot", "FILE", "write the last frame to FILE (.png or .jpg) when the run ends",
             [&](const std::string& v, Error& e) {
        e = "expects a file name ending in .png, .jpg or .jpeg";
        opt.screenshot = v;
        // Checked now: a run that cannot keep its picture should not play to the end first.
        return hasPictureExtension(v) && CommandLine::canWriteFile(v, e);
             }});
    cli.add({"--window", "WxH",
             "window size in pixels (default: the largest multiple of 1136x640 within 80% of the display; headless "
             "568x320)",
             [&](const std::string& v, Error& e) {
        e = "expects a size like 1136x640";
        opt.windowGiven = true;
        return CommandLine::parseSize(v, 16384, opt.windowWidth, opt.windowHeight);
             }});
    bool printSave = false;
    cli.add({"--print-save", "", "print every entry of the save (see --save) as key<TAB>value, sorted, and exit",
             [&](const std::string&, Error&) { return printSave = true; }});
#if IRONLEAP_TOOLS
    std::string contactSheetDir;
    cli.add({"--contact-sheet", "DIR",
             "render every sprite sheet's frames and every skeleton's idle pose into DIR/*.png and exit",
             [&](const std::string& v, Error& e) {
        e = "expects a directory";
        contactSheetDir = v;
        return !v.empty() && CommandLine::canUseDirectory(v, e);
             }});
#endif
    cli.add({"--fullscreen", "", "start fullscreen (F11 toggles)",
             [&](const std::string&, Error&) { return opt.windowGiven = opt.fullscreen = true; }});

    LevelSession::Options& level = LevelSession::options();
    cli.add({"--level", "C-L", "go through the loading scene straight into chapter C, level L (e.g. 1-1)",
             [&](const std::string& v, Error& e) {
        int c = 0, l = 0;
        if (!LevelSession::parseLevel(v, c, l, e)) return false;
        LevelSession::requestLevel(c, l);
        return true;
             }});
    // The level designer's flags: any map file, its chapter, and rebuilding it when it changes.
    cli.add({"--map", "FILE", "play the level map FILE (.tmx, or Tiled's JSON) as --level plays a chapter's level",
             [&](const std::string& v, Error& e) { return LevelSession::requestMap(v, e); }});
    cli.add({"--root", "DIR",
             "the folder a --map's files may name files in (default: the folder of the nearest .tiled-project above "
             "the map, else the map's own folder); also among --lint's files",
             [&](const std::string& v, Error& e) {
        std::error_code ec;
        e = "expects a folder that exists";
        if (!std::filesystem::is_directory(v, ec)) return false;
        engine::FileUtils::getInstance()->setRootFlag(v);
        return true;
             }});
    cli.add({"--chapter", "N", "the chapter (1-3) whose art and music --map uses (default: from the file name, else 1)",
             [&](const std::string& v, Error& e) {
        e = "expects a chapter number from 1 to 3";
        int64_t n = 0;
        if (!CommandLine::parseInteger(v, 1, 3, n)) return false;
        level.mapChapter = static_cast<int>(n);
        return true;
             }});
#if IRONLEAP_TOOLS
    cli.add({"--watch", "", "with --level or --map: rebuild the level in place when its map file changes on disk",
             [&](const std::string&, Error&) { return level.watch = true; }});
#endif
    cli.add({"--scene", "NAME", "start at a named scene instead of the logo: " + SceneTable::names(),
             [&](const std::string& v, Error& e) { return SceneTable::request(v, e); }});
    cli.add(
        {"--script", "FILE",
         std::string("drive the game from FILE: lines '<frame> <command> [args]': ") + LevelScript::commandSummary(),
         [&](const std::string& v, Error& e) { return LevelSession::loadScript(v, e); }});
    cli.add({"--list-taps", "", "when the run ends, print the names 'tap' reaches on the screen shown",
             [&](const std::string&, Error&) { return level.listTaps = true; }});
    cli.add({"--record", "FILE",
             "write the whole session (every screen's touches and keys) to FILE in the --script format",
             [&](const std::string& v, Error& e) {
        e = "expects a file name";
        level.recordPath = v;
        return !v.empty() && CommandLine::canWriteFile(v, e);
             }});
    cli.add({"--trace", "FILE", "write one tab-separated line per level frame to FILE (columns: see the README)",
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
#if IRONLEAP_TOOLS
    std::string demo;
    cli.add({"--demo", "NAME",
             "show a demo instead of the game: " + DemoApp::names() +
                 ", tilemap or skeleton (skeleton FILE [ATLAS]: any export)",
             [&](const std::string& v, Error& e) {
        e = "expects " + DemoApp::names() + ", tilemap or skeleton";
        demo = v;
        return DemoApp::find(v) != nullptr || FormatsDemo::isKnown(v);
             }});
    cli.add({"--lint", "FILE...",
             "check resource files (.tmx .tmj .tsx .tsj .tx .tj .json [.atlas] .atlas .plist .pvr.ccz .fnt .csv .png "
             ".jpg) and exit (0 ok, 2 parts skipped, 1 failed); must come first; maps named like levels or holding a "
             "level's groups get the level's rules (every map with --level-rules among the files)",
             [&](const std::string&, Error& e) {
        e = "must be the first argument";
        return false;
             }});
#endif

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
    // A save that could not be kept is refused now, not found out after the play.
    if (!printSave && !opt.saveDir.empty() && !CommandLine::canUseDirectory(opt.saveDir, error)) {
        std::fprintf(stderr, "ironleap: --save: \"%s\" %s (see ironleap --help)\n", opt.saveDir.c_str(), error.c_str());
        return 2;
    }
#if IRONLEAP_TOOLS
    for (const std::string& file : {demoFile, demoAtlas}) {
        std::error_code ec;
        if (!file.empty() && !std::filesystem::is_regular_file(file, ec)) {
            std::fprintf(stderr, "ironleap: --demo skeleton: no file \"%s\" (see ironleap --help)\n", file.c_str());
            return 2;
        }
    }
#endif
    // A map that cannot be read at all is one line and a failed run, before any window opens.
    if (const std::string& map = LevelSession::options().mapFile; !map.empty()) {
        std::ostringstream lint;
        std::error_code ec;
        if (std::filesystem::file_size(map, ec) == 0 && !ec) {
            std::fprintf(stderr, "ironleap: --map %s: the file is empty\n", map.c_str());
            return 1;
        }
        if (engine::lintFiles({map}, lint) == 1) {
            std::string line = lint.str();
            if (line.rfind("error ", 0) == 0) line.erase(0, 6);
            if (size_t end = line.find('\n'); end != std::string::npos) line.erase(end);
            std::fprintf(stderr, "ironleap: --map %s\n", line.c_str());
            return 1;
        }
    }

    // A level script on a menu would wait for a level that may never come: say how to reach the menu.
    if (const std::string scene = SceneTable::requestedName();
        !scene.empty() && !LevelSession::options().scriptPath.empty() && !LevelSession::script().hasMarkers() &&
        !LevelSession::script().commands().empty())
        std::fprintf(stderr, "ironleap: the script's lines wait for a level; begin it with \"@scene %s\" to drive %s\n",
                     scene == "Settings" ? "SettingsLayer" : scene.c_str(), scene.c_str());

    // A script made in a view is played in that view: the window (or offscreen surface) takes its
    // size in pixels and the level its design size. A window chosen on the command line wins, and
    // a view other than the script's may wake traps and enemies at other moments.
    if (const LevelScript& script = LevelSession::script(); script.hasView()) {
        if (!opt.windowGiven) {
            opt.windowWidth = level.viewWidth = script.viewWidth();
            opt.windowHeight = level.viewHeight = script.viewHeight();
            opt.windowGiven = true;  // a size of the script's, not one to remember for the next start
        } else {
            const engine::Size view = LoadingLayer::levelView(
                engine::Size(static_cast<float>(opt.windowWidth), static_cast<float>(opt.windowHeight)));
            const int w = static_cast<int>(view.width), h = static_cast<int>(view.height);
            const std::string played =
                opt.fullscreen ? "a fullscreen window" : "a " + std::to_string(w) + "x" + std::to_string(h) + " view";
            if (opt.fullscreen || w != script.viewWidth() || h != script.viewHeight())
                std::fprintf(stderr,
                             "ironleap: warning: %s was made for a %dx%d view; played in %s, its result may differ\n",
                             level.scriptPath.c_str(), script.viewWidth(), script.viewHeight(), played.c_str());
        }
    }

    if (printSave)
        return SaveInspector::print(opt.saveDir.empty() ? engine::EngineRuntime::defaultSaveDirectory() : opt.saveDir);

#if IRONLEAP_TOOLS
    if (const DemoApp::Demo* engineDemo = DemoApp::find(demo)) {
        DemoApp app(*engineDemo);
        return engine::PlatformLoop::run(app, opt);
    }
    if (!demo.empty()) {
        FormatsDemo app(demo, demoFile, demoAtlas);
        return engine::PlatformLoop::run(app, opt);
    }
    if (!contactSheetDir.empty()) return ContactSheet::run(contactSheetDir);
#endif

    level.headless = opt.fixedStep();
    // A play started straight into a level, driven by a script or recorded for one starts at once,
    // so that a recording replays as it was played.
    if (level.chapter > 0 || !level.scriptPath.empty() || !level.recordPath.empty()) GuideLayer::setEnabled(false);
    // A recording is replayed with fixed 1/60 s steps, so the window must play it with them too.
    if (!level.recordPath.empty()) opt.steadyStep = true;
#if IRONLEAP_TOOLS
    MapWatcher watcher;
    LevelSession::setWatch(&watcher);
#endif
    AppDelegate app;
    int status = engine::PlatformLoop::run(app, opt);
    LevelSession::finishRun();
    return status;
}
