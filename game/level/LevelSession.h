// One run of the program as far as levels and scripts are concerned: what the command line asked
// for (--level, --script, --record, --hero, --weapon), and its parts: the script being played into
// the run (ScriptPlayer), the session's recording (PlayRecorder), and the result line each level's
// end prints (ResultReport):
//   result won=<0|1> stars=<n> coins=<levelCoins> chests=<goldChestCount> lives=<lives> frames=<n> hash=<16 hex>
// or, when the run stops inside a level first, "result none frames=<n>".
#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "game/level/LevelScript.h"

class GameLayer;
class HudLayer;
class LevelWatch;
namespace engine {
class Scene;
}

class LevelSession {
public:
    struct Options {
        int chapter = 0, level = 0;  // --level C-L; 0: none asked for
        std::string scriptPath;      // --script
        std::string recordPath;      // --record
        int hero = -1, weapon = -1;  // --hero, --weapon
        bool headless = false;       // end the program when a level ends
        std::string mapFile;         // --map: the map file (absolute), played as level `level`
        int mapChapter = 0;          // --chapter; 0: from the map's file name, else 1
        bool watch = false;          // --watch: rebuild the level when its map file changes
        bool framesGiven = false;    // --frames bounds the run
        bool listTaps = false;       // --list-taps: print the names a tap reaches when the run ends
        bool trace = false;          // --trace was given
        // The level's view in design points, from a script's "# view:" line (or the level bot's
        // shape); 0: the view the window's size gives.
        int viewWidth = 0, viewHeight = 0;
    };
    // A headless script run without --frames ends this many frames after the script's last line
    // (or after it started waiting for a screen that does not show).
    static constexpr long kScriptTailFrames = 1800;
    static Options& options();

    // "C-L" with a chapter 1..3 and a level of that chapter. False + why.
    static bool parseLevel(const std::string& text, int& chapter, int& level, std::string& error);
    // --level: the menu starts this level at once (the first time it shows).
    static void requestLevel(int chapter, int level);
    // --map: the same for a map file; its chapter and level come from a name like
    // "c2_level_5.tmx", else chapter 1 (or --chapter) and level 1. False + why when there is no
    // such file.
    static bool requestMap(const std::string& path, std::string& error);
    // After the command line: --chapter needs --map, --watch and --trace need --level or --map,
    // and --map and --level exclude each other. False + why.
    static bool checkDesignerFlags(std::string& error);
    // Reads and checks --script now, so a bad script stops the program before it starts.
    static bool loadScript(const std::string& path, std::string& error);
    static const LevelScript& script();

    // --hero and --weapon into the save: owned and chosen. Runs once.
    static void applySaveChoices();
    // Chooses chapter and level and replaces the running scene by the loading scene.
    static void startLevel(int chapter, int level);
    // The same with the map file given (a level that is none of the chapters' own, as tests use).
    static void startMap(int chapter, int level, const std::string& mapFile);

    // Called once the first scene runs: plays the script and records the session (--record) from
    // every frame's start on.
    static void attach();

    // Hooks of the level scene.
    static void levelStarted(GameLayer* layer);
    static void hudCreated(HudLayer* hud);
    static void beforeFrame(GameLayer* layer);
    // Another source of HUD commands than --script (the level bot): called in every level frame
    // right after the script's commands, so what it presses replays exactly from a script.
    static void setFrameInput(std::function<void(GameLayer*)> input);  // plays the script's commands of this frame
    static void afterFrame(GameLayer* layer);                          // the frame's line of the trace (--trace)
    static void levelEnded(GameLayer* layer);                          // prints the result line; a headless run ends
    static void levelDestroyed(GameLayer* layer);

    // After the platform loop: "result none frames=<n>" when a level was asked for and did not end.
    static void finishRun();

    static std::string resultLine(GameLayer* layer);
    // FNV-1a over the hero's and every enemy's position and hit points.
    static uint64_t stateHash(GameLayer* layer);
    static bool resultPrinted();
    // --watch's watcher of the running level's map, handed in by the program that offers --watch
    // (not owned; null: none). reset() forgets it.
    static void setWatch(LevelWatch* watch);
    // Whether the level playing now runs with an assist (coyote time, jump buffering, a slower
    // game). Never for a scripted or recorded play: replays stay true to the game as designed.
    static bool assistsOn();
    // Forget everything (tests boot several runs in one process).
    static void reset();
};
