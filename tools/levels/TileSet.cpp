/*
 * Maps tile names to numeric ids. A new object starts with a built-in table, which load can
 * replace with one read from a text file, and lookups go to whichever table is current. Loading
 * fills a separate map and installs it only once the whole file has parsed, so a failed load
 * leaves the previous ids in force.
 */
#include "TileSet.h"

#include <fstream>
#include <sstream>

namespace levels {

namespace {
// The position in this list is the id: ground_top_left is 0, ledge_left is 4. Inserting or
// reordering names shifts the ids of those after the change, so new names belong at the end.
const char* const kDefaultNames[] = {"ground_top_left",
                                     "ground_top",
                                     "ground_top_right",
                                     "ground_top_single",
                                     "ledge_left",
                                     "ledge_mid",
                                     "ledge_right",
                                     "ledge_single",
                                     "ground_left",
                                     "ground_fill",
                                     "ground_right",
                                     "ground_single",
                                     "ground_fill_stones",
                                     "ground_fill_roots",
                                     "ground_inner_left",
                                     "ground_inner_right",
                                     "ground_bottom_left",
                                     "ground_bottom",
                                     "ground_bottom_right",
                                     "ground_bottom_single",
                                     "ground_block",
                                     "deep_fill",
                                     "deep_fill_var",
                                     "ceiling_drips",
                                     "stone_brick",
                                     "stone_brick_top",
                                     "wood_block",
                                     "metal_block",
                                     "cracked_block",
                                     "gate_bars",
                                     "bridge_plank",
                                     "hidden_cover",
                                     "grass_tuft",
                                     "flowers",
                                     "bush_left",
                                     "bush_right",
                                     "rock_small",
                                     "mushroom",
                                     "fence",
                                     "sign_arrow",
                                     "vine_top",
                                     "vine_mid",
                                     "vine_end",
                                     "lantern",
                                     "wall_back",
                                     "wall_back_window",
                                     "wall_back_top",
                                     "torch",
                                     "pillar_top",
                                     "pillar_mid",
                                     "pillar_base",
                                     "arrow_up",
                                     "cave_back",
                                     "cave_back_edge",
                                     "pipe_h",
                                     "pipe_v",
                                     "boss_gate"};
}

TileSet::TileSet() {
  int i = 0;
  for (const char* n : kDefaultNames) ids_[n] = i++;
}

// Returns false with a message for a malformed row or a file without rows; a file that cannot be
// opened counts as success.
bool TileSet::load(const std::string& path, std::string& error) {
  std::ifstream in(path);
  if (!in) return true;  // no table yet: keep the built-in layout
  std::map<std::string, int> ids;
  std::string line;
  int lineNo = 0;
  while (std::getline(in, line)) {
    // Blank and comment lines count too, so the number in an error matches the line in the file.
    ++lineNo;
    auto hash = line.find('#');
    // After the cut, a line holding only a comment has no token left and is skipped below like a
    // blank one.
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream s(line);
    std::string first, name;
    if (!(s >> first)) continue;
    if (first.find("..") != std::string::npos) continue;  // "56..63 (empty)": reserved ids
    char* end = nullptr;
    long id = std::strtol(first.c_str(), &end, 10);
    // The whole first token must be a number, so "12a" is refused, and a value too large for long
    // is clamped by strtol and fails the 4095 limit. Anything after the name is not read: "24
    // stone_brick x" gives stone_brick the id 24.
    if (*end != '\0' || !(s >> name) || id < 0 || id > 4095) {
      error = path + ":" + std::to_string(lineNo) + ": expected \"id name layer\", got \"" + line + "\"";
      return false;
    }
    // A name that appears twice keeps the id of its last row; two names may share one id.
    ids[name] = int(id);
  }
  if (ids.empty()) {
    error = path + ": no tile rows";
    return false;
  }
  // The file's table replaces the old one and is not merged with it, so a built-in name that the
  // file leaves out is now unknown.
  ids_ = std::move(ids);
  return true;
}

// Returns -1 for an unknown name, which cannot clash with a real id because those start at 0.
int TileSet::id(const std::string& name) const {
  auto it = ids_.find(name);
  return it == ids_.end() ? -1 : it->second;
}

}  // namespace levels
