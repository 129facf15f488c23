// A level as the baker holds it between reading a sketch and writing the TMX and mini-map: a grid of
// cell codes (row 0 at the top, as in the map file) and the objects of the four object groups.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace levels {

// Cell codes of the grid. Solid codes become tiles of the "map" layer; 'H' is a secret passage
// (empty in "map", covered in "hidden"); '~' is water (empty in "map", drawn by the water object).
constexpr char kEmpty = '.';
constexpr char kGround = '#';
constexpr char kBrick = 'B';
constexpr char kWood = 'W';
constexpr char kMetal = 'M';
constexpr char kLedge = '=';
constexpr char kCracked = 'X';
constexpr char kBars = 'G';
constexpr char kPlank = '-';
constexpr char kHidden = 'H';
constexpr char kWater = '~';
constexpr char kGate = 'D';  // a boss gate's bars: solid until the boss dies (only "+ gate" lays them)

inline bool isSolid(char c) {
  return c == kGround || c == kBrick || c == kWood || c == kMetal || c == kLedge || c == kCracked || c == kBars ||
         c == kPlank || c == kGate;
}

struct MapObject {
  std::string group;     // "enemyGroup", "platformGroup", "coinGroup", "objectsGroup", "objectsGroupInHomeMap"
  std::string id;        // the "ID" property: a type name
  int col = 0, row = 0;  // top-left cell of the rectangle
  int w = 1, h = 1;      // size in tiles
  int line = 0;          // sketch line that placed it, for messages
  std::vector<std::pair<std::string, std::string>> props;  // after "ID", in file order

  std::string prop(const std::string& key) const {
    for (auto& [k, v] : props)
      if (k == key) return v;
    return {};
  }
};

struct Decoration {   // one tile of a decoration layer, by tile name
  std::string layer;  // "midView" or "forward"
  int col, row;
  std::string tile;
};

struct Level {
  std::string name;  // "c1_level_1", "chengjiufangjian"
  int chapter = 1;   // chooses the tile set image
  bool house = false;
  int width = 0, height = 0;
  std::vector<std::string> grid;  // height rows of width cells
  std::vector<MapObject> objects;
  std::vector<Decoration> decorations;

  char at(int col, int row) const {
    if (row < 0 || row >= height || col < 0 || col >= width) return kGround;
    return grid[row][col];
  }
  void set(int col, int row, char c) {
    if (row >= 0 && row < height && col >= 0 && col < width) grid[row][col] = c;
  }
};

}  // namespace levels
