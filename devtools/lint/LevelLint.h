// The game's own rules for a level map, beyond its file format: what a designer who edits a map in
// Tiled needs told before the level misbehaves. Each problem is one line naming the object or tile,
//   FILE: object <id> "<name>" (<kind>): <what is wrong>
//   FILE: layer "<name>" at tile (col,row): <what is wrong>
//   FILE: <what is wrong>                  (the map as a whole)
// Errors make a level that the game cannot play as meant (no start, a kind it does not know, a
// number that is no number); warnings are what the jump limits of the hero's movement
// (HeroTuning.h) say about the collision layer: a step higher than a double jump, a gap wider
// than one.
#pragma once
#include <ostream>
#include <string>
#include <vector>

namespace engine {
class TMXMapInfo;
}

struct LintProblem {
    bool error = true;
    std::string text;  // the whole line, starting with the file name
};

class LevelLint {
public:
    // Reads the map at `path` (TMX or Tiled's JSON) and checks it; lines name the file as
    // `shownName`. A map that cannot be read at all is one error (the reader's message). With
    // `onlyIfLevel`, a map that is no level (isLevelMap, holdsALevel) gets no problems.
    static std::vector<LintProblem> lintMap(const std::string& path, const std::string& shownName,
                                            bool onlyIfLevel = false);
    // Whether a file is named like a level map: c<chapter>_level_<level>.tmx (or .tmj).
    static bool isLevelMap(const std::string& file);
    // Whether a map holds one of a level's object groups (enemies, platforms, coins, objects).
    static bool holdsALevel(const engine::TMXMapInfo& info);
    // `ironleap --lint FILE...`: the format check of every file and, for maps that pass it and are
    // levels (by name or by their layers; every map with --level-rules), these rules: "error
    // FILE: ..." and "warning FILE: ..." lines, then the file's status line ("ok", "partial" or
    // "error": one per file, always its last). `--root DIR` among the files confines the maps'
    // references to DIR instead of their Tiled project's folder.
    // Exit status 1 when any file has an error, else 0 (warnings alone do not fail).
    static int lintFiles(const std::vector<std::string>& arguments, std::ostream& out);
    // The chapter a map file name gives ("c2_level_5.tmx" is 2), or 0 when it gives none.
    static int chapterOfFile(const std::string& file);
};
