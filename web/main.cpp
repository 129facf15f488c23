// The ironleap program of the browser build: the game alone (no linter, watch or demos), with the
// game's flags (game/app/GameFlags) that a page may pass on its address (?args=...) or Node.js on
// its command line. Exit status 2
// for a bad command line, 1 when the run failed; in a page the run goes on after main returns.
#include <cstdio>
#include <string>

#include "engine/platform/CommandLine.h"
#include "engine/platform/EngineRuntime.h"
#include "engine/platform/PlatformLoop.h"
#include "engine/platform/RunOptions.h"
#include "game/app/AppDelegate.h"
#include "game/app/GameFlags.h"
#include "game/app/SaveInspector.h"
#include "game/level/LevelSession.h"

using engine::CommandLine;

int main(int argc, char** argv) {
    engine::RunOptions opt;
    opt.designWidth = static_cast<int>(AppDelegate::kDesignWidth);
    opt.designHeight = static_cast<int>(AppDelegate::kDesignHeight);
    CommandLine cli("ironleap", "Ironleap, a side-scrolling action platformer (browser build).");
    bool printSave = false;
    GameFlags::addRunFlags(cli, opt, printSave,
                           {"fixed 1/60 s steps, image loads done the next frame (deterministic); a page still draws",
                            "/save, the page's persistent storage", "canvas size in pixels (default: the page's size)",
                            " in the program's file system when the run ends"});
    GameFlags::addPlayFlags(cli);
    if (int status = GameFlags::parse(cli, argc, argv); status >= 0) return status;
    if (int status = GameFlags::checkCombinations(opt, printSave); status >= 0) return status;
    GameFlags::takeScriptView(opt);
    if (printSave)
        return SaveInspector::print(opt.saveDir.empty() ? engine::EngineRuntime::defaultSaveDirectory() : opt.saveDir);
    GameFlags::prepareRun(opt);
    // Static: in a page main returns to the browser while the game goes on.
    static AppDelegate app;
    int status = engine::PlatformLoop::run(app, opt);
    LevelSession::finishRun();
    return status;
}
