// Tile ids of the chapter tile sets by name. The art generator draws the images from the table in
// content/tiles/tileset.txt; the baker reads the same table so both agree on which id is what, and
// falls back to its own copy of the layout when the table is not there.
#pragma once

#include <map>
#include <string>

namespace levels {

class TileSet {
 public:
  TileSet();  // the built-in layout
  // Reads "id name layer ..." rows; false with a message when the file exists but is malformed.
  bool load(const std::string& path, std::string& error);
  // Local id of a named tile; -1 when the table does not know it.
  int id(const std::string& name) const;
  // GID in a map whose tile set starts at firstGid; 0 (empty) for an unknown name.
  int gid(const std::string& name, int firstGid = 1) const {
    int i = id(name);
    return i < 0 ? 0 : firstGid + i;
  }

 private:
  std::map<std::string, int> ids_;
};

}  // namespace levels
