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
#include "game/app/GameFlags.h"
#include "game/app/SaveInspector.h"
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
    bool printSave = false;
    GameFlags::addRunFlags(cli, opt, printSave,
                           {"no window and no sound device; fixed 1/60 s steps (deterministic)",
                            "$XDG_DATA_HOME/ironleap or ~/.local/share/ironleap",
                            "window size in pixels (default: the largest multiple of 1136x640 within 80% of the "
                            "display; headless 568x320)",
                            " when the run ends"});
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

    GameFlags::addPlayFlags(cli);
    LevelSession::Options& level = LevelSession::options();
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
    cli.add({"--list-taps", "", "when the run ends, print the names 'tap' reaches on the screen shown",
             [&](const std::string&, Error&) { return level.listTaps = true; }});
    cli.add({"--record", "FILE",
             "write the whole session (every screen's touches and keys) to FILE in the --script format",
             [&](const std::string& v, Error& e) {
        e = "expects a file name";
        level.recordPath = v;
        return !v.empty() && CommandLine::canWriteFile(v, e);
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

    if (int status = GameFlags::parse(cli, argc, argv); status >= 0) return status;
    if (int status = GameFlags::checkCombinations(opt, printSave); status >= 0) return status;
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

    GameFlags::takeScriptView(opt);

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

    GameFlags::prepareRun(opt);
#if IRONLEAP_TOOLS
    MapWatcher watcher;
    LevelSession::setWatch(&watcher);
#endif
    AppDelegate app;
    int status = engine::PlatformLoop::run(app, opt);
    LevelSession::finishRun();
    return status;
}
