// Writes a level as an orthogonal TMX map the way the map editor itself saves one: embedded tile
// set, CSV layer data, the tile layers "midView", "map", "forward" (and "hidden" when the level has
// secret passages), then the object groups the map reader walks.
#pragma once

#include <string>

#include "Level.h"
#include "TileSet.h"

namespace levels {

class TmxWriter {
 public:
  explicit TmxWriter(const TileSet& tiles) : tiles_(tiles) {}
  // The TMX text of the level; the tile-set image sits next to the map in maps/, or in
  // `imageDir` when one is given (test levels baked outside the resource tree use the tree's).
  std::string write(const Level& level) const;
  std::string imageDir;
  // Tile name for the "map" layer cell, chosen from its neighbours (exposed edges get outlines).
  std::string solidTile(const Level& level, int col, int row) const;

 private:
  const TileSet& tiles_;
};

}  // namespace levels
