// Level baker: reads every sketch in content/levels/ and writes maps/<name>.tmx and
// minmaps/<name>.png into the resource tree. Any fault in a sketch stops the bake with
// file:line: what is wrong, so a broken level never reaches the game.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "LevelCheck.h"
#include "LevelSketch.h"
#include "MiniMap.h"
#include "TileSet.h"
#include "TmxWriter.h"

namespace fs = std::filesystem;

namespace {

// Leaves an identical file untouched, so its modification time stays as it was. Both streams are
// binary, which keeps the comparison exact to the byte.
bool writeIfChanged(const fs::path& path, const std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (in) {
    std::ostringstream old;
    old << in.rdbuf();
    if (old.str() == text) return true;
  }
  std::ofstream out(path, std::ios::binary);
  out << text;
  return bool(out);
}

// A text picture of a built level, for authors: the grid with one letter per object.
void preview(const levels::Level& l) {
  std::vector<std::string> g = l.grid;
  for (auto& o : l.objects) {
    // 0 here means the group does not settle the letter and the id has to.
    char c = o.group == "enemyGroup"      ? 'e'
             : o.group == "coinGroup"     ? (o.id == "Gold" ? 'o' : 'p')
             : o.group == "platformGroup" ? 'P'
                                          : 0;
    if (!c) {
      const std::string& id = o.id;
      // The first match wins, and an id matching none of these shows as a star.
      c = id == "Born"                             ? 'S'
          : id == "Pass"                           ? 'E'
          : id == "Record_Point"                   ? 'R'
          : id == "GoldChest"                      ? 'C'
          : id.find("Thorns") != std::string::npos ? '^'
          : id == "Water"                          ? '~'
          : id.rfind("Break", 0) == 0              ? 'b'
          : id == "Death"                          ? 'd'
          : id == "HiddenArea"                     ? 0
                                                   : '*';
    }
    // A hidden area draws nothing, so the grid beneath it stays readable.
    if (!c) continue;
    // A platform shows only its top row; other objects fill their whole box. Later objects
    // overwrite earlier ones, and parts off the map are clipped.
    for (int r = o.row; r < o.row + (c == 'P' ? 1 : o.h); ++r)
      for (int k = o.col; k < o.col + o.w; ++k)
        if (r >= 0 && r < l.height && k >= 0 && k < l.width) g[r][k] = c;
  }
  std::printf("%s: %d x %d\n", l.name.c_str(), l.width, l.height);
  for (auto& row : g) std::printf("%s\n", row.c_str());
}

// Status 2 marks a wrong call, apart from 1 for a failed bake.
int usage() {
  std::fprintf(stderr,
               "usage: ironleap_levels SKETCH_DIR TILESET_TXT RES_DIR [STAMP]\n"
               "       ironleap_levels --tests SKETCH_DIR TILESET_TXT OUT_DIR IMAGE_DIR [STAMP]\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--preview") {
    std::ifstream in(argv[2], std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    try {
      preview(levels::LevelSketch::build(text.str()));
    } catch (const levels::SketchError& e) {
      std::fprintf(stderr, "%s:%d: %s\n", argv[2], e.line, e.what());
      return 1;
    }
    return 0;
  }
  // Test levels: tiny sketches for the tests, baked without the rules of a shipped level (size,
  // chests, record point) and without mini-maps; their maps take the tile pictures from IMAGE_DIR.
  const bool testLevels = argc > 1 && std::string(argv[1]) == "--tests";
  // Drops the program name, and the switch when there is one, so the first three arguments have
  // the same positions in both modes.
  std::vector<std::string> args(argv + (testLevels ? 2 : 1), argv + argc);
  if (args.size() < (testLevels ? 4u : 3u)) return usage();
  fs::path sketches = args[0], tilesTable = args[1], res = args[2];
  const std::string imageDir = testLevels ? args[3] : "";
  // The stamp is optional and comes right after the required arguments, of which test mode has one
  // more.
  const size_t stampAt = testLevels ? 4 : 3;
  const std::string stamp = args.size() > stampAt ? args[stampAt] : "";
  levels::TileSet tiles;
  std::string error;
  if (!tiles.load(tilesTable.string(), error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto& e : fs::directory_iterator(sketches, ec))
    if (e.path().extension() == ".lvl") files.push_back(e.path());
  // A directory that cannot be opened leaves the list empty as well, so both cases end in this
  // message.
  if (ec || files.empty()) {
    std::fprintf(stderr, "%s: no level sketches (*.lvl)\n", sketches.string().c_str());
    return 1;
  }
  // Directory order is unspecified. Sorting keeps the messages in a steady order and settles which
  // of two levels sharing a chest name is reported: the later one.
  std::sort(files.begin(), files.end());
  fs::create_directories(res / "maps");
  fs::create_directories(res / "minmaps");

  levels::TmxWriter writer(tiles);
  writer.imageDir = imageDir;
  // The writer joins directory and file name directly. An empty directory stays empty, so the
  // picture is looked for beside the map.
  if (!imageDir.empty() && imageDir.back() != '/') writer.imageDir += '/';
  std::set<std::string> chestNames;
  // Faults are counted rather than ending the run, so one bake reports the bad sketches together.
  int failures = 0;
  for (auto& file : files) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    levels::Level level;
    try {
      level = levels::LevelSketch::build(text.str());
    } catch (const levels::SketchError& e) {
      std::fprintf(stderr, "%s:%d: %s\n", file.string().c_str(), e.line, e.what());
      ++failures;
      continue;
    }
    // Test levels skip only these rules; the name and chest checks below still apply to them.
    auto problems = testLevels ? std::vector<levels::CheckProblem>() : levels::LevelCheck::run(level);
    if (level.name != file.stem().string())
      problems.push_back({0, "the sketch says \"map " + level.name + "\" but the file is " + file.filename().string()});
    // The set lives across all files. insert reports false in second when the name is already
    // there, and names from a rejected sketch stay in it.
    for (auto& o : level.objects)
      if (o.id == "GoldChest" && !chestNames.insert(o.prop("NAME")).second)
        problems.push_back({o.line, "chest name " + o.prop("NAME") + " is used by another level"});
    for (auto& p : problems) std::fprintf(stderr, "%s:%d: %s\n", file.string().c_str(), p.line, p.what.c_str());
    // A sketch with problems writes nothing, while maps baked earlier in the run stay in place.
    if (!problems.empty()) {
      ++failures;
      continue;
    }
    if (!writeIfChanged(res / "maps" / (level.name + ".tmx"), writer.write(level))) {
      std::fprintf(stderr, "%s: cannot write its map\n", file.string().c_str());
      ++failures;
      continue;
    }
    // Houses and test levels have no mini-map. A failure here comes after the map has been
    // written, so the new map remains.
    if (!testLevels && !level.house &&
        !levels::MiniMap::writePng((res / "minmaps" / (level.name + ".png")).string(), level, error)) {
      std::fprintf(stderr, "%s\n", error.c_str());
      ++failures;
    }
  }
  // Returns before the stamp is touched, so the stamp is written only after a run in which no
  // sketch failed.
  if (failures) {
    std::fprintf(stderr, "levels: %d of %zu sketches failed\n", failures, files.size());
    return 1;
  }
  std::printf("levels: baked %zu maps and their mini-maps\n", files.size());
  if (!stamp.empty()) std::ofstream(stamp) << files.size() << "\n";
  return 0;
}
